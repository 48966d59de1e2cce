/*
 * Parses typed decimals by normalising the separator, then reading in the C locale.
 */
#include "core/utils/decimal_text.h"

#include <QLocale>

#include <cmath>

std::optional<double> DecimalText::read(const QString &text)
{
    QString written = text.trimmed();
    // Commas and points count together: "1.234,5" has two and is refused, while "1,234" reads as
    // 1.234.
    if (written.isEmpty() || written.count(QLatin1Char(',')) + written.count(QLatin1Char('.')) > 1) {
        return std::nullopt;
    }
    written.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(written, &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool DecimalText::isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}
