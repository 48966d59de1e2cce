#pragma once

#include "core/platform/guarded_local_server.h"

#include <QLockFile>
#include <QObject>

#include <functional>

// One main window per user. The first launch holds a lock file and listens on a local socket,
// both in the user's runtime folder (readable by that user only); a later launch finds the lock
// held, asks the first over the socket to bring its window to the front, and ends. A lock or a
// socket left by a program that crashed does not count: the lock names a process that is gone,
// and the first launch replaces the old socket. The socket is held to the limits of a
// GuardedLocalServer (a later launch must speak at once, few may wait) and listens again on its own
// when it has stopped, so a flood of connections or a moment without free files does not leave
// every later launch without an answer.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        // This launch is the first: it goes on and opens its window.
        first,
        // Another one runs and was asked to show its window: this launch ends.
        raisedOther,
        // Another one holds the lock but does not answer.
        otherUnreachable,
    };

    explicit SingleInstance(QObject *parent = nullptr);

    Claim claim();
    // What the first launch does when a later one asks (bring its window to the front).
    void onRaiseRequested(std::function<void()> raise) { _raise = std::move(raise); }

    static QString lockPath();
    static QString socketPath();
    // How often the first launch checks that it still listens.
    static constexpr int relistenIntervalMs = 1000;

private:
    bool _askOtherToRaise() const;
    void _listen();
    void _answer(QLocalSocket *socket);

    QLockFile _lock;
    GuardedLocalServer _server;
    std::function<void()> _raise;
};
