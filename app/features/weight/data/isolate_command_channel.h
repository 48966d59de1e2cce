#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>

// The worker's command channel: the service sends "stop" on it from the main thread, the worker
// looks at it between two waits on the port and blocks on it once reading has ended.
class IsolateCommandChannel {
public:
    static inline const QString stopCommand = QStringLiteral("stop");

    // Any command but "stop" is ignored.
    void send(const QString &command);

    bool isStopRequested() const;
    void waitForStop();

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopRequested = false;
};
