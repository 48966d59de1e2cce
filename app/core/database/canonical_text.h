#pragma once

#include "core/database/sqlite_statement.h"

#include <QString>

#include <optional>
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
    explicit CanonicalText(char tag) { _text.push_back(tag); }

    // Starts a new text with that tag, keeping the memory of the previous one (long replays).
    void restart(char tag)
    {
        _text.clear();
        _text.push_back(tag);
    }

    CanonicalText &null();
    CanonicalText &integer(qint64 value);
    CanonicalText &real(double value);
    CanonicalText &text(std::string_view utf8);
    CanonicalText &blob(std::string_view bytes);
    CanonicalText &column(const SqliteStatement &statement, int index);

    CanonicalText &optionalInteger(const std::optional<qint64> &value) { return value ? integer(*value) : null(); }
    CanonicalText &optionalReal(const std::optional<double> &value) { return value ? real(*value) : null(); }
    CanonicalText &optionalText(const std::optional<QString> &value);

    const std::string &str() const { return _text; }
    std::string take() { return std::move(_text); }

    // The fields of a canonical text, the tag included as the first; escapes are kept.
    static std::vector<std::string_view> split(std::string_view text);
    // A field as a reader would want it: "NULL", the number, or the text without its escapes.
    static QString readable(std::string_view field);

private:
    void separator() { _text.push_back('|'); }

    std::string _text;
};
