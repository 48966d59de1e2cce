#pragma once

#include <QByteArray>

// The weights the simulator sends, frame after frame. Scripted: an empty scale, a load arriving
// (unstable frames climbing to the load), the load at rest (stable), its removal, and again.
// Constant: the same stable weight every time.
class ScaleScript {
public:
    enum class Mode { Scripted, Constant };

    static constexpr int emptyFrames = 10;
    static constexpr int arrivingFrames = 8;
    static constexpr int restingFrames = 20;
    static constexpr int removalFrames = 5;
    static constexpr int cycleLength = emptyFrames + arrivingFrames + restingFrames + removalFrames;

    ScaleScript(Mode mode, double loadKg) : _mode(mode), _loadKg(loadKg) {}

    QByteArray nextFrame();

private:
    QByteArray scriptedFrame(int step) const;

    Mode _mode;
    double _loadKg;
    long long _index = 0;
};
