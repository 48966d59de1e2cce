/*
 * Turns JSON objects into newline-ended lines on a local socket and back, cutting the connection
 * at the first line that breaks the form.
 */
#include "core/platform/second_window_channel.h"

#include <QJsonDocument>
#include <QLocalSocket>

void SecondWindowChannel::send(QLocalSocket *socket, const QJsonObject &message)
{
    socket->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
}

QList<QJsonObject> SecondWindowChannel::receive(QLocalSocket *socket)
{
    QList<QJsonObject> messages;
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(maxLineLength);
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!line.endsWith('\n') || !document.isObject()) {
            socket->abort();
            return messages;
        }
        messages.append(document.object());
    }
    // What is left here has no newline yet; past 1048576 bytes it can no longer become an
    // acceptable line.
    if (socket->bytesAvailable() > maxLineLength) {
        socket->abort();
    }
    return messages;
}
