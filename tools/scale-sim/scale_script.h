#pragma once

#include <QByteArray>
#include <QList>

// The weights the simulator sends, frame after frame. Scripted: an empty scale, a load arriving
// (unstable frames climbing to the load), the load at rest (stable), its removal, and again.
// Constant: the same stable weight every time. Sequence: the given frames in order, then the last
// one again and again, as an indicator showing a load at rest.
class ScaleScript {
public:
    enum class Mode { Scripted, Constant, Sequence };

    static constexpr int emptyFrames = 10;
    static constexpr int arrivingFrames = 8;
    static constexpr int restingFrames = 20;
    static constexpr int removalFrames = 5;
    static constexpr int cycleLength = emptyFrames + arrivingFrames + restingFrames + removalFrames;

    ScaleScript(Mode mode, double loadKg) : _mode(mode), _loadKg(loadKg) {}
    // Each frame is sent as given, followed by CR LF.
    explicit ScaleScript(QList<QByteArray> frames) : _mode(Mode::Sequence), _loadKg(0), _frames(std::move(frames)) {}

    QByteArray nextFrame();

private:
    QByteArray scriptedFrame(int step) const;

    Mode _mode;
    double _loadKg;
    QList<QByteArray> _frames;
    long long _index = 0;
};
