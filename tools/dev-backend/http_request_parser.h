#pragma once

#include <QByteArray>
#include <QMap>

// One HTTP/1.1 request read from a connection, piece by piece as the bytes arrive.
struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

class HttpRequestParser {
public:
    enum class Status { NeedMore, Complete, Malformed, TooLarge };

    static constexpr qsizetype maxHeaderBytes = 16 * 1024;
    static constexpr qsizetype maxBodyBytes = 64 * 1024;

    Status feed(const QByteArray &bytes);
    const HttpRequest &request() const { return _request; }

private:
    Status _parseHead(qsizetype headEnd);

    QByteArray _buffer;
    HttpRequest _request;
    bool _headDone = false;
    qsizetype _bodyLength = 0;
};
