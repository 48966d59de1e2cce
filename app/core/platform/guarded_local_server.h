#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class QLocalServer;
class QLocalSocket;

// A local socket server, for its user only, that no client can hold: a new connection waits until
// its owner takes it (take()), for no more than speakTimeoutMs, and no more than maxWaiting
// connections wait at once; the others are closed as they come. It listens again at its address
// when it has stopped (Qt closes it, and removes its socket file, when accepting fails, for
// instance at the limit of open files): at the next ensureListening(), and on its own once
// keepListening() is on.
class GuardedLocalServer : public QObject {
    Q_OBJECT
public:
    static constexpr int speakTimeoutMs = 5000;
    static constexpr int maxWaiting = 8;

    explicit GuardedLocalServer(QObject *parent = nullptr);

    // Listens at path, removing whatever socket file was left there; false when it cannot.
    bool listen(const QString &path);
    // Listens again at the last path if the server has stopped; true when listening.
    bool ensureListening();
    // From now on checks every intervalMs that the server listens, and listens again if not.
    void keepListening(int intervalMs);
    bool isListening() const;
    QString fullServerName() const;
    QString errorString() const;

    // The owner takes a waiting connection: the time limit no longer applies, and deleting the
    // socket is now the owner's business.
    void take(QLocalSocket *socket);
    // Closes a waiting connection.
    void drop(QLocalSocket *socket);

Q_SIGNALS:
    // Bytes came on a waiting connection.
    void waitingReadyRead(QLocalSocket *socket);

private:
    void onNewConnection();

    QLocalServer *_server;
    QString _path;
    QSet<QLocalSocket *> _waiting;
    QTimer _watch;
};
