/*
 * Cuts a byte stream into frames one byte at a time, keeping its state between pieces so that a
 * frame or a CR LF pair may be split anywhere.
 */
#include "features/weight/data/weight_frame_assembler.h"

namespace {
bool isLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}
} // namespace

QList<WeightFrameAssembler::Event> WeightFrameAssembler::push(const QByteArray &piece)
{
    QList<Event> events;
    // The frame of this piece that ended with CR, when the LF of its pair may still follow here.
    qsizetype carriageReturnFrame = -1;
    for (const char byte : piece) {
        _linkEndsFrames = _linkEndsFrames || isLineEnd(byte);
        // For "12\r\n" in one piece, the LF joins the frame already in events. If the piece ended
        // after CR, that frame has been handed out, and the LF is only swallowed.
        if (byte == '\n' && _afterCarriageReturn) {
            _afterCarriageReturn = false;
            if (carriageReturnFrame >= 0) {
                events[carriageReturnFrame].frame.append(byte);
            }
            continue;
        }
        _afterCarriageReturn = false;
        carriageReturnFrame = -1;
        if (_droppingOverrun) {
            if (isLineEnd(byte)) {
                // The overrun ends with its line end, which goes with it (both bytes of a CR LF pair).
                _droppingOverrun = false;
                _afterCarriageReturn = byte == '\r';
            }
            continue;
        }
        // With 256 bytes pending, another ordinary byte is an overrun, but a line end still
        // completes the frame, which then holds 257 bytes or 258 with CR LF.
        if (!isLineEnd(byte) && _pending.size() >= maxFrameLength) {
            _pending.clear();
            _droppingOverrun = true;
            events.append(Event{{}, true});
            continue;
        }
        _pending.append(byte);
        if (isLineEnd(byte)) {
            _afterCarriageReturn = byte == '\r';
            // A blank line adds no event, so the LF after its CR has no frame to join.
            if (finishFrame(events) && _afterCarriageReturn) {
                carriageReturnFrame = events.size() - 1;
            }
        }
    }
    return events;
}

WeightFrameAssembler::Event WeightFrameAssembler::flush()
{
    _afterCarriageReturn = false;
    _droppingOverrun = false;
    QByteArray frame;
    // The swap empties _pending on every path, including the cut one.
    frame.swap(_pending);
    if (frame.isEmpty()) {
        return {};
    }
    if (_linkEndsFrames) {
        return Event{{}, false, true};
    }
    return Event{frame};
}

bool WeightFrameAssembler::finishFrame(QList<Event> &events)
{
    QByteArray frame;
    frame.swap(_pending);
    const bool onlyLineEnd = frame.size() == 1 && isLineEnd(frame.front());
    if (onlyLineEnd) {
        return false;
    }
    events.append(Event{frame, false});
    return true;
}
