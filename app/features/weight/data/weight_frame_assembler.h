#pragma once

#include <QByteArray>
#include <QList>

// Turns the pieces read from the indicator into whole frames. A frame ends at a line end (CR or LF;
// a CR LF pair ends one frame, and the frame keeps its line end) or when the reader reports an idle
// gap (flush). Frames holding nothing but a line end are dropped. Bytes that run past
// maxFrameLength without a line end are no frame: they are dropped up to the next line end or idle
// gap, and push() says where that happened.
// The idle gap ends frames only for indicators that end none: once a line end has come, the link
// ends its frames, and bytes that an idle gap finds without one are a frame cut short (an
// indicator that stopped in the middle of a frame), which flush() reports instead of a frame.
// An assembler serves one link: a new link starts with a new assembler.
class WeightFrameAssembler {
public:
    static constexpr qsizetype maxFrameLength = 256;

    // One thing push() or flush() found: a whole frame, a frame that overran maxFrameLength, or
    // (flush() only) a frame cut short, whose bytes are dropped.
    struct Event {
        QByteArray frame;
        bool overrun = false;
        bool cut = false;
        bool operator==(const Event &) const = default;
    };

    // What this piece completed, in order.
    QList<Event> push(const QByteArray &piece);

    // Ends the frame in progress, if any, and says what it was: a frame, a frame cut short, or
    // nothing (no bytes waited, or they were an overrun being dropped, already reported).
    Event flush();

    // True while bytes wait for a line end or an idle gap.
    bool hasPartialFrame() const { return !_pending.isEmpty() || _droppingOverrun; }

private:
    // Returns true when the frame was kept.
    bool finishFrame(QList<Event> &events);

    QByteArray _pending;
    // The last frame ended with CR: an LF arriving next belongs to that frame's line end.
    bool _afterCarriageReturn = false;
    // The frame in progress overran: bytes are dropped until its line end.
    bool _droppingOverrun = false;
    // A line end has come: this link ends its frames.
    bool _linkEndsFrames = false;
};
