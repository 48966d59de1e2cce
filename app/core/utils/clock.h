#pragma once

#include <QDateTime>

// What time it is. Pieces whose result depends on the day or the hour (periods of the
// statistics, the home page's greeting, the names of exported files) take a clock, so that a test
// can fix the moment.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
