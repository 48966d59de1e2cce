#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// A server on 127.0.0.1 that reads each request whole, then writes the given bytes exactly as
// they are, for answers that a well-behaved server would never give. It closes the connection
// afterwards or leaves it open, as asked.
class RawHttpServer : public QObject {
    Q_OBJECT
public:
    bool start();
    QUrl url() const;

    void answer(QByteArray bytes, bool thenClose) { _answer = std::move(bytes), _close = thenClose; }
    // Each request as received, head and body.
    const QList<QByteArray> &requests() const { return _requests; }

private:
    void _serve(QTcpSocket *socket);

    QTcpServer _server;
    QByteArray _answer;
    bool _close = true;
    QList<QByteArray> _requests;
};
