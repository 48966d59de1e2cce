/*
 * Builds a text from typed values, so that equal sequences of values give equal texts, and takes
 * such a text apart again. Each appending method writes the separator, a letter for the kind and
 * the value, then returns the object for chaining; the order of the calls is therefore part of the
 * result. With the tag x, integer(5) and null() give "x|i5|N".
 */
#include "core/database/canonical_text.h"

#include <charconv>

CanonicalText &CanonicalText::null()
{
    separator();
    _text.push_back('N');
    return *this;
}

CanonicalText &CanonicalText::integer(qint64 value)
{
    separator();
    _text.push_back('i');
    // The longest qint64 takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    _text.append(digits, end);
    return *this;
}

CanonicalText &CanonicalText::real(double value)
{
    separator();
    _text.push_back('r');
    // The shortest form that reads back exactly fits well within 32 characters, and to_chars
    // ignores the locale.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    _text.append(digits, end);
    return *this;
}

CanonicalText &CanonicalText::text(std::string_view utf8)
{
    separator();
    _text.push_back('t');
    // Runs without a character to escape are copied at once: most texts have none.
    size_t runStart = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c != '\\' && c != '|' && c != '\n') {
            continue;
        }
        _text.append(utf8.data() + runStart, i - runStart);
        _text.append(c == '\\' ? "\\\\" : c == '|' ? "\\|" : "\\n");
        runStart = i + 1;
    }
    // Copies what follows the last escape; an empty text leaves just the "t".
    _text.append(utf8.data() + runStart, utf8.size() - runStart);
    return *this;
}

CanonicalText &CanonicalText::blob(std::string_view bytes)
{
    separator();
    _text.push_back('b');
    static constexpr char digits[] = "0123456789abcdef";
    for (const char c : bytes) {
        _text.push_back(digits[(static_cast<unsigned char>(c) >> 4) & 15]);
        _text.push_back(digits[static_cast<unsigned char>(c) & 15]);
    }
    return *this;
}

CanonicalText &CanonicalText::column(const SqliteStatement &statement, int index)
{
    // The stored class decides, not the column's declared type: integer 5 gives "i5" and real 5
    // gives "r5".
    const SqliteStatement::StoredValue value = statement.storedValueAt(index);
    switch (value.storageClass) {
    case SqliteStatement::StorageClass::integer: return integer(value.integer);
    case SqliteStatement::StorageClass::real: return real(value.real);
    case SqliteStatement::StorageClass::text: return text(value.bytes);
    case SqliteStatement::StorageClass::blob: return blob(value.bytes);
    case SqliteStatement::StorageClass::null: break;
    }
    return null();
}

CanonicalText &CanonicalText::optionalText(const std::optional<QString> &value)
{
    if (!value) {
        return null();
    }
    // Kept in a variable because text() receives only a view of these bytes.
    const QByteArray utf8 = value->toUtf8();
    return text(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// The fields are views into the given text, which must outlive them.
std::vector<std::string_view> CanonicalText::split(std::string_view text)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // Steps over the escaped character, so an escaped separator does not end the field.
            ++i;
        } else if (text[i] == '|') {
            fields.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last field has no separator after it; an empty text yields one empty field.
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
    // The quotes tell a text that reads NULL from a real NULL.
    return QLatin1Char('"') + QString::fromUtf8(unescaped) + QLatin1Char('"');
}
