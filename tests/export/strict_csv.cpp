/*
 * Reads the text one character at a time, gathering characters into a field, fields into a row and
 * rows into the result. Two flags record whether the field began with a quote and whether that
 * quote has closed; the first breach of the rules stops the reading with its position or row in
 * the error.
 */
#include "strict_csv.h"

namespace StrictCsv {

std::optional<QList<QStringList>> read(const QString &text, QString &error)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool closed = false;
    qsizetype i = 0;
    const auto endField = [&] {
        row.append(field);
        field.clear();
        quoted = false;
        closed = false;
    };
    while (i < text.size()) {
        const QChar c = text[i];
        if (quoted && !closed) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one: "a""b" reads as a"b.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    i += 2;
                    continue;
                }
                closed = true;
            } else {
                field += c;
            }
            ++i;
            continue;
        }
        if (c == QLatin1Char(';')) {
            endField();
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n')) {
                error = QStringLiteral("bare CR at %1").arg(i);
                return std::nullopt;
            }
            endField();
            // The first row sets the width and is not checked itself.
            if (!rows.isEmpty() && rows.first().size() != row.size()) {
                error = QStringLiteral("row %1 has %2 fields").arg(rows.size() + 1).arg(row.size());
                return std::nullopt;
            }
            rows.append(row);
            row.clear();
            // Steps over the LF; the shared increment below steps past the CR.
            ++i;
        } else if (closed) {
            error = QStringLiteral("text after a closing quote at %1").arg(i);
            return std::nullopt;
        } else if (c == QLatin1Char('"')) {
            if (!field.isEmpty()) {
                error = QStringLiteral("quote inside an unquoted field at %1").arg(i);
                return std::nullopt;
            }
            quoted = true;
        } else if (c == QLatin1Char('\n')) {
            error = QStringLiteral("bare LF at %1").arg(i);
            return std::nullopt;
        } else {
            field += c;
        }
        ++i;
    }
    // CR LF leaves field and row empty, so text left here belongs to an unfinished row. Empty text
    // gives no rows.
    if ((quoted && !closed) || !field.isEmpty() || !row.isEmpty()) {
        error = QStringLiteral("the last row does not end with CR LF");
        return std::nullopt;
    }
    return rows;
}

} // namespace StrictCsv
