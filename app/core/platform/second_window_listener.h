#pragma once

#include "core/platform/guarded_local_server.h"

#include <QObject>
#include <QString>

#include <memory>

class QLocalSocket;
class QTemporaryDir;

// The main window's local socket that second windows connect to, in a private folder (mode 0700)
// of the user's runtime folder and restricted to the user. A new connection must name its window
// in its first line within helloTimeoutMs, in no more than the channel's line limit; only a few
// connections may wait for their first line at once (GuardedLocalServer). Whatever else connects
// is closed.
class SecondWindowListener : public QObject {
    Q_OBJECT
public:
    static constexpr int helloTimeoutMs = GuardedLocalServer::speakTimeoutMs;
    static constexpr int maxConnectionsAwaitingHello = GuardedLocalServer::maxWaiting;

    explicit SecondWindowListener(QObject *parent = nullptr);
    ~SecondWindowListener() override;

    // Listens, again if the listener has stopped since (Qt closes it, and removes its socket file,
    // when accepting fails, for instance at the limit of open files). Raises SecondWindowException
    // when it cannot listen.
    void ensureListening();
    // The socket's path while listening, else empty.
    QString serverName() const;

Q_SIGNALS:
    // A connection named its window. The receiver takes the socket (and deletes it in time) or
    // closes it; the socket's unread lines are still waiting on it.
    void windowIntroduced(QLocalSocket *socket, qint64 windowId);

private:
    void createFolder();
    void onFirstLine(QLocalSocket *socket);

    std::unique_ptr<QTemporaryDir> _folder;
    GuardedLocalServer *_server;
};
