/*
 * Assembles one HTTP request from chunks of whatever size the socket delivers. feed() appends to a
 * single buffer and waits for the blank line that ends the head; _parseHead() then fills in the
 * method, path, headers and body length, and later calls wait for the body alone. Both size limits
 * are applied before the body is collected.
 */
#include "http_request_parser.h"

#include <QList>

#include <optional>

namespace {

// A Content-Length value: digits only (no sign, no list), small enough to hold.
std::optional<qint64> decimalLength(const QByteArray &value)
{
    // Eighteen digits stay below the qint64 limit of about 9.2e18, so toLongLong() cannot
    // overflow.
    if (value.isEmpty() || value.size() > 18) {
        return std::nullopt;
    }
    for (const char digit : value) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
    }
    return value.toLongLong();
}

} // namespace

HttpRequestParser::Status HttpRequestParser::feed(const QByteArray &bytes)
{
    _buffer.append(bytes);
    if (!_headDone) {
        // The whole buffer is searched, so a terminator split between two chunks is still found.
        const qsizetype headEnd = _buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return _buffer.size() > maxHeaderBytes ? Status::TooLarge : Status::NeedMore;
        }
        const Status head = _parseHead(headEnd);
        // NeedMore from _parseHead() means the head was accepted.
        if (head != Status::NeedMore) {
            return head;
        }
        // What remains after the four terminator bytes is the start of the body, which may have
        // come in the same chunk.
        _buffer.remove(0, headEnd + 4);
        _headDone = true;
    }
    if (_buffer.size() < _bodyLength) {
        return Status::NeedMore;
    }
    _request.body = _buffer.left(_bodyLength);
    return Status::Complete;
}

HttpRequestParser::Status HttpRequestParser::_parseHead(qsizetype headEnd)
{
    if (headEnd > maxHeaderBytes) {
        return Status::TooLarge;
    }
    const QList<QByteArray> lines = _buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        return Status::Malformed;
    }
    _request.method = requestLine[0];
    _request.path = requestLine[1];
    std::optional<qint64> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Zero would mean an empty header name, -1 no colon at all.
        if (colon <= 0) {
            return Status::Malformed;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // Two lengths that disagree leave the end of the body open to interpretation.
            const std::optional<qint64> parsed = decimalLength(value);
            if (!parsed || (length && *length != *parsed)) {
                return Status::Malformed;
            }
            length = parsed;
        }
        _request.headers.insert(name, value);
    }
    if (_request.headers.contains("transfer-encoding")) {
        return Status::Malformed; // chunked bodies are not needed by any client of this server
    }
    // Without a Content-Length the body is empty and feed() completes at once.
    _bodyLength = length.value_or(0);
    if (_bodyLength > maxBodyBytes) {
        return Status::TooLarge;
    }
    return Status::NeedMore;
}
