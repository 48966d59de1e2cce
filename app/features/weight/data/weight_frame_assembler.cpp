#include "features/weight/data/weight_frame_assembler.h"

namespace {
bool isLineEnd(char byte)
{
    return byte == '\r' || byte == '\n';
}
} // namespace

QList<QByteArray> WeightFrameAssembler::push(const QByteArray &piece)
{
    QList<QByteArray> frames;
    // The frame of this piece that ended with CR, when the LF of its pair may still follow here.
    qsizetype carriageReturnFrame = -1;
    for (const char byte : piece) {
        if (byte == '\n' && _afterCarriageReturn) {
            _afterCarriageReturn = false;
            if (carriageReturnFrame >= 0) {
                frames[carriageReturnFrame].append(byte);
            }
            continue;
        }
        _afterCarriageReturn = false;
        carriageReturnFrame = -1;
        if (!isLineEnd(byte) && _pending.size() >= maxFrameLength) {
            finishFrame(frames);
        }
        _pending.append(byte);
        if (isLineEnd(byte)) {
            _afterCarriageReturn = byte == '\r';
            if (finishFrame(frames) && _afterCarriageReturn) {
                carriageReturnFrame = frames.size() - 1;
            }
        }
    }
    return frames;
}

QByteArray WeightFrameAssembler::flush()
{
    _afterCarriageReturn = false;
    QByteArray frame;
    frame.swap(_pending);
    return frame;
}

bool WeightFrameAssembler::finishFrame(QList<QByteArray> &frames)
{
    QByteArray frame;
    frame.swap(_pending);
    const bool onlyLineEnd = frame.size() == 1 && isLineEnd(frame.front());
    if (onlyLineEnd) {
        return false;
    }
    frames.append(frame);
    return true;
}
