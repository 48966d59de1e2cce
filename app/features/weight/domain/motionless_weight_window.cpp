#include "features/weight/domain/motionless_weight_window.h"

#include <cmath>

namespace {
// Weights printed with a few decimals do not subtract exactly in binary: 12.3 - 11.3 is a hair
// above 1.0. A difference within this much of the tolerance is within it.
constexpr double roundingSlackKg = 1e-9;
} // namespace

MotionlessWeightWindow::MotionlessWeightWindow(int windowMs, double toleranceKg) : _windowMs(windowMs), _toleranceKg(toleranceKg) {}

void MotionlessWeightWindow::add(const QDateTime &timestamp, std::optional<double> kilograms)
{
    const qint64 msecs = timestamp.toMSecsSinceEpoch();
    // A clock set back: what came before can no longer be placed in time.
    if (!_readings.empty() && msecs < _readings.back().msecs) {
        _readings.clear();
    }
    _readings.push_back(Reading{msecs, kilograms});
    dropReadingsBeforeTheWindow();
}

void MotionlessWeightWindow::clear()
{
    _readings.clear();
}

// Keeps the readings inside the window and the last one before it, which was in force when the
// window began.
void MotionlessWeightWindow::dropReadingsBeforeTheWindow()
{
    const qint64 windowStart = _readings.back().msecs - _windowMs;
    while (_readings.size() >= 2 && _readings[1].msecs <= windowStart) {
        _readings.pop_front();
    }
}

bool MotionlessWeightWindow::isMotionless() const
{
    if (_readings.empty()) {
        return false;
    }
    const Reading &newest = _readings.back();
    const bool windowCovered = _readings.front().msecs <= newest.msecs - _windowMs;
    if (!windowCovered || !newest.kilograms) {
        return false;
    }
    for (const Reading &reading : _readings) {
        if (!reading.kilograms || std::fabs(*reading.kilograms - *newest.kilograms) > _toleranceKg + roundingSlackKg) {
            return false;
        }
    }
    return true;
}
