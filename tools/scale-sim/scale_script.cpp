/*
 * Turns a running frame index into the next frame to send, according to the mode; the scripted
 * cycle is 43 frames long.
 */
#include "scale_script.h"

#include "scale_frame.h"

#include <algorithm>

QByteArray ScaleScript::nextFrame()
{
    const long long index = _index++;
    if (_mode == Mode::Constant) {
        return ScaleFrame::build(_loadKg, true);
    }
    if (_mode == Mode::Sequence) {
        // Past the end the index stays on the last frame, so the list must hold at least one.
        return _frames.at(static_cast<qsizetype>(std::min<long long>(index, _frames.size() - 1))) + "\r\n";
    }
    return scriptedFrame(static_cast<int>(index % cycleLength));
}

QByteArray ScaleScript::scriptedFrame(int step) const
{
    if (step < emptyFrames) {
        return ScaleFrame::build(0, true);
    }
    step -= emptyFrames;
    if (step < arrivingFrames) {
        // Climbs past the load and settles back, as a platform does when a load is put on it.
        const double progress = double(step + 1) / arrivingFrames;
        const double overshoot = step == arrivingFrames - 2 ? 1.03 : 1.0;
        return ScaleFrame::build(_loadKg * progress * overshoot, false);
    }
    step -= arrivingFrames;
    if (step < restingFrames) {
        return ScaleFrame::build(_loadKg, true);
    }
    step -= restingFrames;
    // The five steps leave 80, 60, 40, 20 and 0 % of the load, so the cycle restarts from empty.
    const double remaining = 1.0 - double(step + 1) / removalFrames;
    return ScaleFrame::build(_loadKg * remaining, false);
}
