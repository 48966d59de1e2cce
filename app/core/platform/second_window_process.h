#pragma once

#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <map>
#include <memory>

class QLocalSocket;
class QProcess;

// The main window's side of one second window: the process that shows it and the connection
// that carries the calls and their replies.
class SecondWindowProcess : public QObject {
    Q_OBJECT
public:
    static constexpr int replyTimeoutMs = 10000;
    // How long a process whose connection has ended may take to go before it is killed.
    static constexpr int exitGraceMs = 3000;
    static constexpr int killReapMs = 1000;

    explicit SecondWindowProcess(qint64 windowId, QObject *parent = nullptr);
    ~SecondWindowProcess() override;

    qint64 windowId() const { return _windowId; }
    bool isConnected() const;
    bool hasEnded() const { return _ended; }

    // A window not connected within startTimeoutMs is given up.
    void start(const QString &program, const QStringList &arguments, int startTimeoutMs);
    // Finished once the window has connected or ended (or the object has gone).
    QFuture<void> startSettled() const { return _started.future(); }
    void attach(QLocalSocket *socket);
    // Sends one operation; the future gives the reply text, or raises SecondWindowException.
    QFuture<QString> request(QJsonObject operation);
    // Ends the connection; the second process ends with it.
    void disconnectWindow();

Q_SIGNALS:
    void connected();
    void ended();
    // After ended: the process is gone too (or never ran), so the object may go.
    void released();

private:
    void onMessages();
    void end(const QString &reason);
    void settleStart();
    bool isRunning() const;
    void settle(qint64 sequence, const QJsonObject &reply);

    const qint64 _windowId;
    QProcess *_process = nullptr;
    QPointer<QLocalSocket> _socket;
    qint64 _nextSequence = 0;
    std::map<qint64, std::shared_ptr<QPromise<QString>>> _pending;
    QPromise<void> _started;
    bool _ended = false;
};
