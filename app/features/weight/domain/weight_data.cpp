#include "features/weight/domain/weight_data.h"

#include <QRegularExpression>

#include <cmath>

namespace {

bool isTrimmedSpace(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= 9 && code <= 13) || code == 32 || code == 133 || code == 160;
}

QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedSpace(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isTrimmedSpace(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// Indicators that right-justify their numbers print the sign in a column of its own, so blanks
// may stand between the sign and the digits ("-     12.5 kg").
const QRegularExpression &numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("(?:([-+])[ \\t]*)?(\\d*\\.?\\d+)"));
    return pattern;
}

// The unit word must follow the number directly (blanks allowed) and end at a non-letter, so
// "12.5 kg", "12.5KG", "12.5\tkg" and "12.5 lbs" have their unit while "12.5 gross" has none.
const QRegularExpression &unitPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\G[ \\t\\x{a0}]*(?:(kg|lb)s?|(g|oz))(?!\\p{L})"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

WeightData WeightData::fromRawString(const QString &raw)
{
    const QString text = trimmed(raw);
    WeightData reading;
    reading.raw = raw;
    reading.isStable = text.toUpper().contains(QStringLiteral("ST"));
    reading.timestamp = QDateTime::currentDateTime();

    const QRegularExpressionMatch number = numberPattern().match(text);
    if (!number.hasMatch()) {
        return reading;
    }
    bool ok = false;
    const double magnitude = number.captured(2).toDouble(&ok);
    const double value = number.captured(1) == QLatin1String("-") ? -magnitude : magnitude;
    // A run of digits too long for a double is no weight rather than an infinite one.
    if (ok && std::isfinite(value)) {
        reading.weight = value;
    }
    const QRegularExpressionMatch unit = unitPattern().match(text, number.capturedEnd());
    if (unit.hasMatch()) {
        const QString word = unit.hasCaptured(1) ? unit.captured(1) : unit.captured(2);
        reading.unit = word.toLower();
    }
    return reading;
}

std::optional<double> WeightData::kilograms() const
{
    if (!weight) {
        return std::nullopt;
    }
    if (unit == QLatin1String("g")) {
        return *weight / 1000.0;
    }
    if (unit == QLatin1String("lb")) {
        return *weight * 0.45359237;
    }
    if (unit == QLatin1String("oz")) {
        return *weight * 0.028349523125;
    }
    return weight;
}
