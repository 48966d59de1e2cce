#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaObject>

class QNetworkReply;

// Collects a reply's body as it arrives, up to a limit. Past the limit (or when the reply
// announces a longer body) it keeps nothing more and aborts the reply, so that a back-end
// that sends without end costs no more memory than the limit.
class BoundedReplyBody {
public:
    BoundedReplyBody(QNetworkReply *reply, qint64 limit);
    ~BoundedReplyBody();
    BoundedReplyBody(const BoundedReplyBody &) = delete;
    BoundedReplyBody &operator=(const BoundedReplyBody &) = delete;

    bool exceeded() const { return _exceeded; }
    // The whole body, once the reply has finished; empty when the limit was passed.
    QByteArray take();

private:
    void _checkAnnouncedLength();
    void _read();
    void _giveUp();

    QNetworkReply *_reply;
    qint64 _limit;
    QByteArray _body;
    bool _exceeded = false;
    QList<QMetaObject::Connection> _connections;
};
