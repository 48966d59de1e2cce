#pragma once

#include <QElapsedTimer>

// When to tell the operator again about a fault of the indicator's frames (a frame too long, a
// frame cut short): the first time at once, then again only once a reading has come in between
// or quietMs have passed, so an indicator that keeps failing does not flood the screen.
class FrameFaultNotice {
public:
    explicit FrameFaultNotice(int quietMs) : _quietMs(quietMs) {}

    // The fault happened again: true when it is to be reported now.
    bool shouldReport();
    void readingArrived() { _readingSinceReport = true; }

private:
    int _quietMs;
    QElapsedTimer _reported;
    bool _readingSinceReport = false;
};
