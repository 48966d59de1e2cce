#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Reads one HTTP/1.x response from the bytes of a connection, fed in pieces of any size. The
// head is bounded, the body is bounded whatever the status, and anything it cannot read for sure
// (a malformed line, a doubtful length, a connection cut short) is a failure, never a shorter
// body. Interim 1xx answers are skipped; the head and body kept are those of the final answer.
class HttpResponseParser {
public:
    enum class Failure { None, Malformed, TooLarge, Truncated };

    // Status line and header lines together (interim answers included), and the trailers apart.
    static constexpr qsizetype maxHeadBytes = 64 * 1024;
    static constexpr qsizetype maxChunkSizeLineBytes = 1024;

    // `bodiless` when the request was a HEAD, whose answer has no body whatever it announces.
    explicit HttpResponseParser(qint64 maxBodyBytes, bool bodiless = false);

    void feed(QByteArrayView bytes);
    // The peer has closed the connection: this ends a body delimited by the close, and fails any
    // other response not complete yet.
    void finishOnClose();

    bool isComplete() const { return _state == State::Complete; }
    bool hasFailed() const { return _state == State::Failed; }
    Failure failure() const { return _failure; }
    // Why it failed, in French.
    const QString &errorMessage() const { return _errorMessage; }

    // Known once the head of the final answer has been read.
    std::optional<int> statusCode() const { return _statusCode; }
    // The value of a header (names compared without case); repeated ones joined with ", ".
    std::optional<QByteArray> header(QByteArrayView name) const;
    // The body read so far; the whole body once complete.
    QByteArray takeBody() { return std::exchange(_body, QByteArray()); }

private:
    enum class State { StatusLine, HeaderLines, Body, BodyUntilClose, ChunkSizeLine, ChunkData, ChunkDataEnd, TrailerLines, Complete, Failed };

    bool _inLine() const;
    QByteArrayView _feedLine(QByteArrayView bytes);
    qsizetype _lineLimitLeft() const;
    void _onLineTooLong();
    void _onLine(QByteArrayView line);
    void _onStatusLine(QByteArrayView line);
    void _onHeaderLine(QByteArrayView line);
    void _onTrailerLine(QByteArrayView line);
    void _onChunkSizeLine(QByteArrayView line);
    void _onHeadEnd();
    void _chooseBodyFraming();
    QByteArrayView _feedBody(QByteArrayView bytes);
    void _fail(Failure failure, const QString &message);

    qint64 _maxBodyBytes;
    bool _bodiless;
    State _state = State::StatusLine;
    Failure _failure = Failure::None;
    QString _errorMessage;
    QByteArray _line;
    qsizetype _headBytes = 0;
    qsizetype _trailerBytes = 0;
    int _interimStatus = 0;
    std::optional<int> _statusCode;
    QList<std::pair<QByteArray, QByteArray>> _headers; // names in lower case
    QByteArray _body;
    qint64 _bodyLeft = 0; // of the announced length, or of the current chunk
};
