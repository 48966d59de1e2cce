#pragma once

#include "core/utils/clock.h"

// A clock that shows the moment it was given until it is moved.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment) : _moment(std::move(moment)) {}
    QDateTime now() const override { return _moment; }
    void set(QDateTime moment) { _moment = std::move(moment); }

private:
    QDateTime _moment;
};
