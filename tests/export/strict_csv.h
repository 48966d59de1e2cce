#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace StrictCsv {

// The rows of a CSV text as RFC 4180 writes them, with ";" between fields and CR LF after each
// row. Refuses what a lenient reader would guess at: a quote inside an unquoted field, text after
// a closing quote, an unclosed quote, a bare CR or LF outside quotes, a row of another width
// than the first, a last row without its CR LF. None, and why in `error`, when refused.
std::optional<QList<QStringList>> read(const QString &text, QString &error);

} // namespace StrictCsv
