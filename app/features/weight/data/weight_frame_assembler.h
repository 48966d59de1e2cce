#pragma once

#include <QByteArray>
#include <QList>

// Turns the pieces read from the indicator into whole frames. A frame ends at a line end (CR or LF;
// a CR LF pair ends one frame, and the frame keeps its line end), when it grows past
// maxFrameLength, or when the reader reports an idle gap (flush). Frames holding nothing but a
// line end are dropped.
class WeightFrameAssembler {
public:
    static constexpr qsizetype maxFrameLength = 256;

    // The frames completed by this piece, in order.
    QList<QByteArray> push(const QByteArray &piece);

    // Ends the frame in progress, if any; returns it (empty when there was none).
    QByteArray flush();

    bool hasPartialFrame() const { return !_pending.isEmpty(); }

private:
    // Returns true when the frame was kept.
    bool finishFrame(QList<QByteArray> &frames);

    QByteArray _pending;
    // The last frame ended with CR: an LF arriving next belongs to that frame's line end.
    bool _afterCarriageReturn = false;
};
