#include "core/network/bounded_reply_body.h"

#include <QNetworkReply>

BoundedReplyBody::BoundedReplyBody(QNetworkReply *reply, qint64 limit) : _reply(reply), _limit(limit)
{
    _connections << QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { _checkAnnouncedLength(); })
                 << QObject::connect(reply, &QIODevice::readyRead, reply, [this] { _read(); });
}

BoundedReplyBody::~BoundedReplyBody()
{
    for (const QMetaObject::Connection &connection : std::as_const(_connections)) {
        QObject::disconnect(connection);
    }
}

QByteArray BoundedReplyBody::take()
{
    _read();
    return _exceeded ? QByteArray() : std::exchange(_body, QByteArray());
}

void BoundedReplyBody::_checkAnnouncedLength()
{
    const QVariant announced = _reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() > _limit) {
        _giveUp();
    }
}

void BoundedReplyBody::_read()
{
    if (_exceeded) {
        _reply->skip(_reply->bytesAvailable());
        return;
    }
    _body += _reply->read(_limit + 1 - _body.size());
    if (_body.size() > _limit) {
        _giveUp();
    }
}

// The reply is aborted from the event loop: aborting inside its own signal would finish it, and
// so resume its reader, while this object is still on the stack.
void BoundedReplyBody::_giveUp()
{
    if (_exceeded) {
        return;
    }
    _exceeded = true;
    _body = QByteArray();
    _reply->skip(_reply->bytesAvailable());
    QMetaObject::invokeMethod(_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
