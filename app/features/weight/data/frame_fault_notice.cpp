/*
 * Passes a fault on unless one was reported under _quietMs ago with no reading since.
 */
#include "features/weight/data/frame_fault_notice.h"

bool FrameFaultNotice::shouldReport()
{
    const bool reportedLately = _reported.isValid() && _reported.elapsed() < _quietMs;
    if (reportedLately && !_readingSinceReport) {
        return false;
    }
    _reported.start();
    _readingSinceReport = false;
    return true;
}
