#pragma once

#include <QDateTime>

#include <deque>
#include <optional>

// Judges whether the weight has stopped moving, for indicators that do not mark their stable
// readings. The weight is taken to hold each reading's value until the next reading. It is
// motionless when it has stayed within ± toleranceKg of the newest reading for the last windowMs:
// the readings of the window, and the one in force when the window began, all lie within the
// tolerance. Until readings cover the whole window, or when one of them has no weight, it is not.
class MotionlessWeightWindow {
public:
    MotionlessWeightWindow(int windowMs, double toleranceKg);

    // A reading's time and weight in kilograms (none for a reading without a number).
    void add(const QDateTime &timestamp, std::optional<double> kilograms);
    // Forgets every reading: after a lost link the weight must settle again.
    void clear();
    bool isMotionless() const;

    int windowMs() const { return _windowMs; }
    double toleranceKg() const { return _toleranceKg; }

private:
    struct Reading {
        qint64 msecs;
        std::optional<double> kilograms;
    };
    void dropReadingsBeforeTheWindow();

    int _windowMs;
    double _toleranceKg;
    // Oldest first; the first one is the reading in force at the start of the window once the
    // readings cover it.
    std::deque<Reading> _readings;
};
