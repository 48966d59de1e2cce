#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

class QLocalSocket;

// The wire form of the calls between the main window and a second window: one compact JSON object
// per line over a local socket.
class SecondWindowChannel {
public:
    static constexpr qsizetype maxLineLength = 1 << 20;

    static void send(QLocalSocket *socket, const QJsonObject &message);
    // Every complete line waiting on the socket, decoded. A malformed or over-long line ends the
    // connection: the two sides are the same program, so it can only come from a stranger.
    static QList<QJsonObject> receive(QLocalSocket *socket);
};
