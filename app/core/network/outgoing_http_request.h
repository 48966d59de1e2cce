#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <utility>

// A request to send: Host, Content-Length and Connection are added by the exchange, the other
// headers are written in the given order.
struct OutgoingHttpRequest {
    QByteArray method;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};
