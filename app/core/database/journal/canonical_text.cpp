#include "core/database/journal/canonical_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
// Below it a double and its products by the powers above are spaced far closer than 1/4, so
// rounding such a product to an integer finds the one decimal that can read back as the double.
constexpr double shortDecimalLimit = 0x1p50;

// `digits` / 10^decimals in the form std::to_chars(double) picks for the shortest decimal
// `digits` x 10^-decimals: fixed notation unless scientific is strictly shorter. Returns nullptr
// where scientific is shorter (1e+06, 0.0001): left to std::to_chars.
char *writeFixed(bool negative, quint64 digits, int decimals, char *out)
{
    char written[20];
    const int count = int(std::to_chars(written, written + sizeof written, digits).ptr - written);
    int significant = count;
    while (decimals == 0 && written[significant - 1] == '0') {
        --significant;
    }
    // Mantissa, its point when it has more than one digit, and "e+XX" (|exponent| < 100 here).
    const int scientificLength = significant + (significant > 1 ? 1 : 0) + 4;
    const int fixedLength = decimals == 0 ? count : count > decimals ? count + 1 : decimals + 2;
    if (fixedLength > scientificLength) {
        return nullptr;
    }
    if (negative) {
        *out++ = '-';
    }
    if (decimals == 0) {
        return std::copy(written, written + count, out);
    }
    if (count > decimals) {
        out = std::copy(written, written + count - decimals, out);
        *out++ = '.';
        return std::copy(written + count - decimals, written + count, out);
    }
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, decimals - count, '0');
    return std::copy(written, written + count, out);
}

// The usual weights are whole or have a few decimals (840, 12540, 11663.259): their shortest
// decimal is the integer m with the fewest decimals k for which m / 10^k reads back as the
// value (both exact doubles, so the division rounds as reading the decimal does). Writes the
// same bytes as std::to_chars(double), or nothing and returns nullptr for any other value.
char *writeShortDecimal(double value, char *out)
{
    if (value == 0) {
        if (std::signbit(value)) {
            *out++ = '-';
        }
        *out++ = '0';
        return out;
    }
    const bool negative = value < 0;
    const double magnitude = negative ? -value : value;
    for (int decimals = 0; decimals < int(std::size(powersOfTen)); ++decimals) {
        const double scaled = magnitude * powersOfTen[decimals];
        if (!(scaled < shortDecimalLimit)) { // also NaN and infinities
            return nullptr;
        }
        const auto digits = quint64(scaled + 0.5);
        if (double(digits) / powersOfTen[decimals] == magnitude) {
            return writeFixed(negative, digits, decimals, out);
        }
    }
    return nullptr;
}

// The longest field a value can make: separator, kind and the value (a text or blob at worst
// doubles in size).
constexpr size_t longestInteger = 2 + 20;
constexpr size_t longestReal = 2 + 32;

size_t longestTextField(std::string_view bytes)
{
    return 2 + 2 * bytes.size();
}

char *writeNull(char *out)
{
    *out++ = '|';
    *out++ = 'N';
    return out;
}

constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

void writePair(char *out, quint32 pair)
{
    std::memcpy(out, digitPairs + 2 * pair, 2);
}

int decimalLength(quint64 value)
{
    static constexpr quint64 powers[20] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL,
                                           100000000ULL, 1000000000ULL, 10000000000ULL, 100000000000ULL,
                                           1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
                                           1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
                                           1000000000000000000ULL, 10000000000000000000ULL};
    value |= 1;
    const int guess = (std::bit_width(value) * 1233) >> 12; // about log10(2) * bits
    return guess + (value >= powers[guess] ? 1 : 0);
}

// The bytes of std::to_chars for an integer, written from the end two digits at a time, eight
// digits apart in 32 bits (dates have ten digits; there are millions of them in a replay).
char *writeDecimal(char *out, qint64 value)
{
    quint64 magnitude = quint64(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    char *const end = out + decimalLength(magnitude);
    char *at = end;
    while (magnitude >= 100000000) {
        const auto low = quint32(magnitude % 100000000);
        magnitude /= 100000000;
        at -= 8;
        writePair(at, low / 1000000);
        writePair(at + 2, low / 10000 % 100);
        writePair(at + 4, low / 100 % 100);
        writePair(at + 6, low % 100);
    }
    auto rest = quint32(magnitude);
    while (rest >= 100) {
        at -= 2;
        writePair(at, rest % 100);
        rest /= 100;
    }
    if (rest >= 10) {
        writePair(at - 2, rest);
    } else {
        at[-1] = char('0' + rest);
    }
    return end;
}

char *writeInteger(char *out, qint64 value)
{
    *out++ = '|';
    *out++ = 'i';
    return writeDecimal(out, value);
}

char *writeReal(char *out, double value)
{
    *out++ = '|';
    *out++ = 'r';
    char *end = writeShortDecimal(value, out);
    return end ? end : std::to_chars(out, out + longestReal - 2, value).ptr;
}

char *writeText(char *out, std::string_view utf8)
{
    *out++ = '|';
    *out++ = 't';
    // Byte by byte: the texts are short, shorter than a call to copy them would pay for.
    for (const char c : utf8) {
        if (c == '\\' || c == '|' || c == '\n') {
            *out++ = '\\';
            *out++ = c == '\n' ? 'n' : c;
        } else {
            *out++ = c;
        }
    }
    return out;
}

char *writeBlob(char *out, std::string_view bytes)
{
    *out++ = '|';
    *out++ = 'b';
    static constexpr char digits[] = "0123456789abcdef";
    for (const char c : bytes) {
        *out++ = digits[(static_cast<unsigned char>(c) >> 4) & 15];
        *out++ = digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

size_t longestField(const SqliteStatement::StoredValue &value)
{
    switch (value.storageClass) {
    case SqliteStatement::StorageClass::integer: return longestInteger;
    case SqliteStatement::StorageClass::real: return longestReal;
    case SqliteStatement::StorageClass::text:
    case SqliteStatement::StorageClass::blob: return longestTextField(value.bytes);
    case SqliteStatement::StorageClass::null: break;
    }
    return 2;
}

char *writeField(char *out, const SqliteStatement::StoredValue &value)
{
    switch (value.storageClass) {
    case SqliteStatement::StorageClass::integer: return writeInteger(out, value.integer);
    case SqliteStatement::StorageClass::real: return writeReal(out, value.real);
    case SqliteStatement::StorageClass::text: return writeText(out, value.bytes);
    case SqliteStatement::StorageClass::blob: return writeBlob(out, value.bytes);
    case SqliteStatement::StorageClass::null: break;
    }
    return writeNull(out);
}

} // namespace

void CanonicalText::grow(size_t count)
{
    _bytes.resize(std::max(2 * _bytes.size(), _size + count + 256));
}

CanonicalText &CanonicalText::null()
{
    endAt(writeNull(room(2)));
    return *this;
}

CanonicalText &CanonicalText::integer(qint64 value)
{
    endAt(writeInteger(room(longestInteger), value));
    return *this;
}

CanonicalText &CanonicalText::real(double value)
{
    endAt(writeReal(room(longestReal), value));
    return *this;
}

CanonicalText &CanonicalText::text(std::string_view utf8)
{
    endAt(writeText(room(longestTextField(utf8)), utf8));
    return *this;
}

CanonicalText &CanonicalText::blob(std::string_view bytes)
{
    endAt(writeBlob(room(longestTextField(bytes)), bytes));
    return *this;
}

CanonicalText &CanonicalText::column(const SqliteStatement &statement, int index)
{
    return columns(statement, index, 1);
}

CanonicalText &CanonicalText::columns(const SqliteStatement &statement, int first, int count)
{
    if (_values.size() < size_t(count)) {
        _values.resize(size_t(count));
    }
    const std::span<SqliteStatement::StoredValue> values(_values.data(), size_t(count));
    statement.storedValuesAt(first, values);
    return stored(values);
}

CanonicalText &CanonicalText::stored(std::span<const SqliteStatement::StoredValue> values)
{
    for (const SqliteStatement::StoredValue &value : values) {
        endAt(writeField(room(longestField(value)), value));
    }
    return *this;
}

CanonicalText &CanonicalText::optionalText(const std::optional<QString> &value)
{
    if (!value) {
        return null();
    }
    const QByteArray utf8 = value->toUtf8();
    return text(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::vector<std::string_view> CanonicalText::split(std::string_view text)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '|') {
            fields.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(text.substr(start));
    return fields;
}

QString CanonicalText::readable(std::string_view field)
{
    if (field.empty() || field == "N") {
        return QStringLiteral("NULL");
    }
    if (field.front() != 't') {
        return QString::fromUtf8(field.substr(1));
    }
    std::string unescaped;
    for (size_t i = 1; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            ++i;
            unescaped.push_back(field[i] == 'n' ? '\n' : field[i]);
        } else {
            unescaped.push_back(field[i]);
        }
    }
    return QLatin1Char('"') + QString::fromUtf8(unescaped) + QLatin1Char('"');
}
