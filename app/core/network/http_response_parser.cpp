/*
 * Parses an HTTP/1.x answer incrementally, whatever the sizes of the pieces given to feed(). A
 * state machine alternates between lines (_feedLine() gathers one, _onLine() acts on it by state)
 * and body bytes (_feedBody()). At the end of the final head, _chooseBodyFraming() decides whether
 * the body is absent, counted, chunked or ended by the close, and for the last the owner must call
 * finishOnClose(). Limits are checked before bytes are stored. Complete and Failed are final:
 * later bytes are ignored.
 */
#include "core/network/http_response_parser.h"

#include "core/network/http_syntax.h"

#include <algorithm>

namespace {

// Any length past this is as good as endless; counting stops there instead of overflowing.
constexpr qint64 lengthCeiling = qint64(1) << 56;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Digits of the given base only, nothing else: no sign, no space, no list.
std::optional<qint64> parseNumber(QByteArrayView text, int base)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Base 16 reads "1a" as 1, then 1 * 16 + 10 = 26. Capping at each digit keeps the product in
    // range: at most 2^56 * 16 + 15, well under 2^63.
    qint64 value = 0;
    for (const char c : text) {
        const int digit = base == 10 ? (isDigit(c) ? c - '0' : -1) : hexValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = std::min(value * base + digit, lengthCeiling);
    }
    return value;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView withoutTrailingSpaces(QByteArrayView text)
{
    while (!text.isEmpty() && isSpace(text.back())) {
        text.chop(1);
    }
    return text;
}

QByteArrayView trimmedSpaces(QByteArrayView text)
{
    while (!text.isEmpty() && isSpace(text.front())) {
        text = text.sliced(1);
    }
    return withoutTrailingSpaces(text);
}

// The views point into the line that was split, so they must be copied before that line goes away.
struct Field {
    QByteArrayView name;
    QByteArrayView value;
    QString error; // empty when the line is a valid "name: value"
};

Field splitField(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0) {
        return {{}, {}, QStringLiteral("Ligne d'en-tête sans deux-points")};
    }
    // Only the value is trimmed. The name is checked as it stands, so a space before the colon
    // counts as part of it.
    const Field field{line.first(colon), trimmedSpaces(line.sliced(colon + 1)), {}};
    if (!HttpSyntax::isToken(field.name)) {
        return {{}, {}, QStringLiteral("Nom d'en-tête invalide")};
    }
    if (!HttpSyntax::isFieldText(field.value)) {
        return {{}, {}, QStringLiteral("Valeur d'en-tête invalide")};
    }
    return field;
}

// "HTTP/1.x 200 reason", the reason being optional; the status, or nothing when malformed.
std::optional<int> parseStatusLine(QByteArrayView line)
{
    // In "HTTP/1.1 200" the minor version is at index 7, a space at 8 and the status at 9 to 11,
    // hence the minimum of 12 characters. A first digit of 1 to 9 limits the status to 100 to 999.
    const bool valid = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7]) && line[8] == ' '
                       && line[9] >= '1' && line[9] <= '9' && isDigit(line[10]) && isDigit(line[11])
                       && (line.size() == 12 || line[12] == ' ');
    if (!valid) {
        return std::nullopt;
    }
    return int(parseNumber(line.sliced(9, 3), 10).value_or(0));
}

} // namespace

HttpResponseParser::HttpResponseParser(qint64 maxBodyBytes, bool bodiless) : _maxBodyBytes(maxBodyBytes), _bodiless(bodiless) {}

void HttpResponseParser::feed(QByteArrayView bytes)
{
    // Each step returns what it did not use. The loop advances because the counted body states are
    // entered only with _bodyLeft above zero, so at least one byte is taken.
    while (!bytes.isEmpty() && _state != State::Complete && _state != State::Failed) {
        bytes = _inLine() ? _feedLine(bytes) : _feedBody(bytes);
    }
}

void HttpResponseParser::finishOnClose()
{
    switch (_state) {
    // Without an announced length, the close is the only mark of the body's end, so here it means
    // success.
    case State::BodyUntilClose:
        _state = State::Complete;
        return;
    case State::Complete:
    case State::Failed:
        return;
    case State::StatusLine:
        // _headBytes also counts interim answers, so a close after a 100 answer is reported as cut
        // headers, not as no answer at all.
        if (_headBytes == 0 && _line.isEmpty()) {
            _fail(Failure::Truncated, QStringLiteral("Connexion fermée sans réponse"));
            return;
        }
        [[fallthrough]];
    case State::HeaderLines:
        _fail(Failure::Truncated, QStringLiteral("Connexion coupée au milieu des en-têtes de la réponse"));
        return;
    default:
        _fail(Failure::Truncated, QStringLiteral("Connexion coupée au milieu du corps de la réponse"));
        return;
    }
}

std::optional<QByteArray> HttpResponseParser::header(QByteArrayView name) const
{
    std::optional<QByteArray> joined;
    for (const auto &[headerName, value] : _headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0) {
            // Repeated headers become one list, in order of arrival: "a" and "b" give "a, b".
            joined = joined ? *joined + ", " + value : value;
        }
    }
    return joined;
}

bool HttpResponseParser::_inLine() const
{
    return _state != State::Body && _state != State::BodyUntilClose && _state != State::ChunkData;
}

// Gathers bytes up to the next line end, within the limit of the current kind of line; returns
// the bytes after the line.
QByteArrayView HttpResponseParser::_feedLine(QByteArrayView bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
    // Checked before appending, so a line that never ends is not gathered past its limit. A
    // carriage return counts as part of the line here.
    if (piece.size() > _lineLimitLeft() - _line.size()) {
        _onLineTooLong();
        return {};
    }
    _line.append(piece);
    if (end < 0) {
        return {};
    }
    // The line moves to a local first: _onLine() may call _fail(), which clears _line, while the
    // view passed down must stay valid.
    QByteArray line = std::exchange(_line, QByteArray());
    if (_state == State::StatusLine || _state == State::HeaderLines) {
        // Counted before _onLine(), which may change the state. The added 1 is the line feed: "A:
        // b" with its two-byte line end counts 5 + 1 = 6.
        _headBytes += line.size() + 1;
    } else if (_state == State::TrailerLines) {
        _trailerBytes += line.size() + 1;
    }
    // The carriage return is optional: a bare line feed ends a line too.
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    _onLine(line);
    return bytes.sliced(end + 1);
}

// Bytes that the current line may still take, its line end excluded.
qsizetype HttpResponseParser::_lineLimitLeft() const
{
    switch (_state) {
    case State::StatusLine:
    case State::HeaderLines:
        // The budget covers all lines of the head together, less 1 for this line's feed.
        // _headBytes is not reset after an interim answer, so an endless run of them ends as
        // TooLarge.
        return maxHeadBytes - _headBytes - 1;
    case State::TrailerLines:
        return maxHeadBytes - _trailerBytes - 1;
    case State::ChunkSizeLine:
        return maxChunkSizeLineBytes;
    default: // the line end after a chunk's data
        // Room for the carriage return alone; a longer piece means that the chunk ran past its
        // size.
        return 1;
    }
}

void HttpResponseParser::_onLineTooLong()
{
    switch (_state) {
    case State::ChunkSizeLine:
        _fail(Failure::Malformed, QStringLiteral("Ligne de taille de bloc trop longue"));
        return;
    case State::ChunkDataEnd:
        _fail(Failure::Malformed, QStringLiteral("Bloc plus long que sa taille annoncée"));
        return;
    default:
        _fail(Failure::TooLarge, QStringLiteral("En-têtes de la réponse trop volumineux"));
        return;
    }
}

void HttpResponseParser::_onLine(QByteArrayView line)
{
    switch (_state) {
    case State::StatusLine:
        _onStatusLine(line);
        return;
    case State::HeaderLines:
        line.isEmpty() ? _onHeadEnd() : _onHeaderLine(line);
        return;
    case State::ChunkSizeLine:
        _onChunkSizeLine(line);
        return;
    case State::ChunkDataEnd:
        // A single byte other than a carriage return fits the limit but still lands here.
        if (!line.isEmpty()) {
            _fail(Failure::Malformed, QStringLiteral("Bloc plus long que sa taille annoncée"));
            return;
        }
        _state = State::ChunkSizeLine;
        return;
    case State::TrailerLines:
        line.isEmpty() ? void(_state = State::Complete) : _onTrailerLine(line);
        return;
    default:
        return;
    }
}

void HttpResponseParser::_onStatusLine(QByteArrayView line)
{
    const std::optional<int> status = parseStatusLine(line);
    if (!status) {
        _fail(Failure::Malformed, QStringLiteral("Ligne d'état de la réponse invalide"));
        return;
    }
    // After a 101 the connection no longer speaks HTTP, so nothing that follows could be parsed.
    if (*status == 101) {
        _fail(Failure::Malformed, QStringLiteral("Changement de protocole inattendu"));
        return;
    }
    // Held apart from _statusCode until the head ends, so that statusCode() never shows an interim
    // status. Clearing the headers drops those of an earlier interim answer.
    _interimStatus = *status;
    _headers.clear();
    _state = State::HeaderLines;
}

void HttpResponseParser::_onHeaderLine(QByteArrayView line)
{
    // A line that starts with a space continues the previous header's value.
    if (isSpace(line.front())) {
        const QByteArrayView continuation = trimmedSpaces(line);
        // The first header line has nothing to continue, and last() needs a non-empty list.
        // Otherwise "X: a" followed by " b" gives the value "a b".
        if (_headers.isEmpty() || !HttpSyntax::isFieldText(continuation)) {
            _fail(Failure::Malformed, QStringLiteral("Ligne d'en-tête invalide"));
            return;
        }
        _headers.last().second += ' ' + continuation.toByteArray();
        return;
    }
    const Field field = splitField(line);
    if (!field.error.isEmpty()) {
        _fail(Failure::Malformed, field.error);
        return;
    }
    // Names are stored in lower case; the count of "content-length" in _chooseBodyFraming()
    // compares them exactly.
    _headers.append({field.name.toByteArray().toLower(), field.value.toByteArray()});
}

void HttpResponseParser::_onTrailerLine(QByteArrayView line)
{
    // Trailers are checked for form, then dropped: header() does not show them.
    const Field field = splitField(line);
    if (!field.error.isEmpty()) {
        _fail(Failure::Malformed, field.error);
    }
}

// For "5", "hello", "0" and an empty line: 5 leads to ChunkData, the five bytes to ChunkDataEnd,
// its empty line back here, 0 to TrailerLines, and the last empty line to Complete. An extension
// after a semicolon is checked but not used.
void HttpResponseParser::_onChunkSizeLine(QByteArrayView line)
{
    const qsizetype semicolon = line.indexOf(';');
    const std::optional<qint64> size = parseNumber(withoutTrailingSpaces(semicolon < 0 ? line : line.first(semicolon)), 16);
    if (!size || (semicolon >= 0 && !HttpSyntax::isFieldText(line.sliced(semicolon)))) {
        _fail(Failure::Malformed, QStringLiteral("Taille de bloc invalide"));
        return;
    }
    // Refused on the announced size, before any of its data is taken. With a limit of 100 and 90
    // bytes held, a chunk of 16 exceeds the 10 left. Subtracting avoids a sum that could overflow.
    if (*size > _maxBodyBytes - _body.size()) {
        _fail(Failure::TooLarge, QStringLiteral("Corps de la réponse trop volumineux"));
        return;
    }
    _bodyLeft = *size;
    _state = *size == 0 ? State::TrailerLines : State::ChunkData;
}

void HttpResponseParser::_onHeadEnd()
{
    // An interim answer such as 100 has no body; the next status line follows it directly.
    if (_interimStatus < 200) {
        _state = State::StatusLine;
        return;
    }
    _statusCode = _interimStatus;
    _chooseBodyFraming();
}

void HttpResponseParser::_chooseBodyFraming()
{
    // Must come first: these answers may announce a length for a body that is not sent, and
    // waiting for it would end in a time-out or a false truncation.
    if (_bodiless || *_statusCode == 204 || *_statusCode == 304) {
        _state = State::Complete;
        return;
    }
    const qsizetype lengthCount = std::count_if(_headers.cbegin(), _headers.cend(),
                                                [](const auto &header) { return header.first == "content-length"; });
    const std::optional<QByteArray> transferEncoding = header("transfer-encoding");
    if (transferEncoding) {
        // Both at once leave the body's end in doubt: the classic way to split one answer in two.
        if (lengthCount > 0) {
            _fail(Failure::Malformed, QStringLiteral("Content-Length et Transfer-Encoding à la fois"));
        } else if (trimmedSpaces(*transferEncoding).compare("chunked", Qt::CaseInsensitive) != 0) {
            _fail(Failure::Malformed, QStringLiteral("Codage de transfert non pris en charge"));
        } else {
            _state = State::ChunkSizeLine;
        }
        return;
    }
    if (lengthCount == 0) {
        _state = State::BodyUntilClose;
        return;
    }
    const std::optional<qint64> length = lengthCount == 1 ? parseNumber(*header("content-length"), 10) : std::nullopt;
    if (!length) {
        _fail(Failure::Malformed, lengthCount == 1 ? QStringLiteral("Content-Length invalide") : QStringLiteral("Content-Length répété"));
        return;
    }
    if (*length > _maxBodyBytes) {
        _fail(Failure::TooLarge, QStringLiteral("Corps de la réponse trop volumineux"));
        return;
    }
    // Reserved only after the limit check, so an announced length cannot claim more memory than
    // the limit.
    _body.reserve(*length);
    _bodyLeft = *length;
    // A zero length completes here, because _feedBody() would not be called until another byte
    // came.
    _state = _bodyLeft == 0 ? State::Complete : State::Body;
}

// Takes body bytes for the current framing; returns the bytes after them.
QByteArrayView HttpResponseParser::_feedBody(QByteArrayView bytes)
{
    if (_state == State::BodyUntilClose) {
        if (bytes.size() > _maxBodyBytes - _body.size()) {
            _fail(Failure::TooLarge, QStringLiteral("Corps de la réponse trop volumineux"));
            return {};
        }
        _body.append(bytes);
        return {};
    }
    // With 5 bytes left and 8 given, 5 are taken and 3 returned. In a chunked body those 3 are
    // parsed as the line end and what follows; after a counted body feed() drops them.
    const qsizetype taken = qsizetype(std::min<qint64>(bytes.size(), _bodyLeft));
    _body.append(bytes.first(taken));
    _bodyLeft -= taken;
    if (_bodyLeft == 0) {
        _state = _state == State::Body ? State::Complete : State::ChunkDataEnd;
    }
    return bytes.sliced(taken);
}

void HttpResponseParser::_fail(Failure failure, const QString &message)
{
    _state = State::Failed;
    _failure = failure;
    _errorMessage = message;
    // Partial data is released, so a failed answer yields no body, while _statusCode stays
    // readable if the head was complete.
    _line = QByteArray();
    _body = QByteArray();
}
