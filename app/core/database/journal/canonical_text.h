#pragma once

#include "core/database/sqlite/sqlite_statement.h"

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The canonical text of journaled values, from which the journal's digests are made. Fields are
// separated by '|'; each field starts with its kind: "N" for NULL, "i" and a decimal integer,
// "r" and the shortest decimal that reads back as the same double, "t" and a text (UTF-8, with
// '\' written "\\", '|' written "\|" and a line feed written "\n", so a separator never stands
// unescaped inside a text), "b" and a blob in hexadecimal. An empty text ("t") and NULL ("N")
// differ; dates are their stored Unix seconds.
class CanonicalText {
public:
    explicit CanonicalText(char tag) { restart(tag); }

    // Starts a new text with that tag, keeping the memory of the previous one (long replays).
    void restart(char tag)
    {
        _size = 0;
        *room(1) = tag;
        _size = 1;
    }

    CanonicalText &null();
    CanonicalText &integer(qint64 value);
    CanonicalText &real(double value);
    CanonicalText &text(std::string_view utf8);
    CanonicalText &blob(std::string_view bytes);
    CanonicalText &column(const SqliteStatement &statement, int index);
    // Columns first .. first + count - 1 of the current row (a replay reads them row by row).
    CanonicalText &columns(const SqliteStatement &statement, int first, int count);
    // Values already read from a row, each as its field.
    CanonicalText &stored(std::span<const SqliteStatement::StoredValue> values);

    CanonicalText &optionalInteger(const std::optional<qint64> &value) { return value ? integer(*value) : null(); }
    CanonicalText &optionalReal(const std::optional<double> &value) { return value ? real(*value) : null(); }
    CanonicalText &optionalText(const std::optional<QString> &value);

    // The text so far; valid until the next change.
    std::string_view str() const { return {_bytes.data(), _size}; }
    std::string take() const { return std::string(str()); }

    // The fields of a canonical text, the tag included as the first; escapes are kept.
    static std::vector<std::string_view> split(std::string_view text);
    // A field as a reader would want it: "NULL", the number, or the text without its escapes.
    static QString readable(std::string_view field);

private:
    // Where the next `count` bytes go: fields are written in place, without a check per byte
    // (replays write tens of millions of them). `_bytes` is all room; the text is its first `_size`.
    char *room(size_t count)
    {
        if (_bytes.size() - _size < count) {
            grow(count);
        }
        return _bytes.data() + _size;
    }
    void grow(size_t count);
    void endAt(const char *end) { _size = size_t(end - _bytes.data()); }

    std::string _bytes;
    size_t _size = 0;
    std::vector<SqliteStatement::StoredValue> _values; // a row's columns, read at once
};
