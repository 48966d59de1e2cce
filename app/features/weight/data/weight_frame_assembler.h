#pragma once

#include <QByteArray>
#include <QList>

// Turns the pieces read from the indicator into whole frames. A frame ends at a line end (CR or LF;
// a CR LF pair ends one frame, and the frame keeps its line end) or when the reader reports an idle
// gap (flush). Frames holding nothing but a line end are dropped. Bytes that run past
// maxFrameLength without a line end are no frame: they are dropped up to the next line end or idle
// gap, and push() says where that happened.
class WeightFrameAssembler {
public:
    static constexpr qsizetype maxFrameLength = 256;

    // One thing push() found: a whole frame, or a frame that overran maxFrameLength.
    struct Event {
        QByteArray frame;
        bool overrun = false;
        bool operator==(const Event &) const = default;
    };

    // What this piece completed, in order.
    QList<Event> push(const QByteArray &piece);

    // Ends the frame in progress, if any, and returns it (empty when there was none or when the
    // bytes in progress were an overrun being dropped).
    QByteArray flush();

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
};
