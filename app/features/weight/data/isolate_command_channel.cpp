/*
 * Guards a stop flag that is never reset, so a stop sent before waitForStop() is not lost: the
 * wait then returns at once.
 */
#include "features/weight/data/isolate_command_channel.h"

void IsolateCommandChannel::send(const QString &command)
{
    if (command != stopCommand) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        _stopRequested = true;
    }
    _changed.notify_all();
}

bool IsolateCommandChannel::isStopRequested() const
{
    const std::lock_guard lock(_mutex);
    return _stopRequested;
}

void IsolateCommandChannel::waitForStop()
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _stopRequested; });
}
