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

    explicit SecondWindowProcess(qint64 windowId, QObject *parent = nullptr);
    ~SecondWindowProcess() override;

    qint64 windowId() const { return _windowId; }
    bool isConnected() const;
    bool hasEnded() const { return _ended; }

    void start(const QString &program, const QStringList &arguments);
    void attach(QLocalSocket *socket);
    // Sends one operation; the future gives the reply text, or raises SecondWindowException.
    QFuture<QString> request(QJsonObject operation);
    // Ends the connection; the second process ends with it.
    void disconnectWindow();

Q_SIGNALS:
    void connected();
    void ended();
    // Either of the two above: the start has come to an end, good or bad.
    void startSettled();

private:
    void onMessages();
    void end(const QString &reason);
    void settle(qint64 sequence, const QJsonObject &reply);

    const qint64 _windowId;
    QProcess *_process = nullptr;
    QPointer<QLocalSocket> _socket;
    qint64 _nextSequence = 0;
    std::map<qint64, std::shared_ptr<QPromise<QString>>> _pending;
    bool _ended = false;
};
