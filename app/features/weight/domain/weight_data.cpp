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

const QRegularExpression &numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[-+]?\\d*\\.?\\d+"));
    return pattern;
}

// The unit word must follow the number directly (spaces allowed) and stand as a word of its own,
// so "12.5 kg" and "12.5KG" are kg while "12.5 gross" has no unit.
const QRegularExpression &unitPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\G *(kg|g|lb|oz)(?![A-Za-z])"),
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
    const double value = number.captured().toDouble(&ok);
    // A run of digits too long for a double is no weight rather than an infinite one.
    if (ok && std::isfinite(value)) {
        reading.weight = value;
    }
    const QRegularExpressionMatch unit = unitPattern().match(text, number.capturedEnd());
    if (unit.hasMatch()) {
        reading.unit = unit.captured(1).toLower();
    }
    return reading;
}
