/*
 * Turns a weighing into the amount owed and its display text. A completed weighing goes through
 * payableWeight, then its unit is mapped to a scale that multiplies weight by price; a missing
 * piece at any step yields an empty optional, which text shows as a dash. Nothing is kept between
 * calls.
 */
#include "features/weighings/domain/entities/amount_payable.h"

namespace AmountPayable {

std::optional<AmountScale> scaleOfUnit(const QString &unit)
{
    const QString word = unit.trimmed();
    const auto is = [&word](const char *name) { return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("kg")) {
        return AmountScale{1.0, 1.0};
    }
    // Stored weights are kilograms, so a price per tonne needs the factor 1000: 2500 kg at 100000
    // per tonne owe 250000.
    if (is("t") || is("tonne")) {
        return AmountScale{1.0, 1000.0};
    }
    if (is("g")) {
        return AmountScale{1000.0, 1.0};
    }
    return std::nullopt;
}

std::optional<AmountScale> scaleOfUnit(const std::optional<QString> &unit)
{
    // Dereferencing yields a QString, which selects the overload above rather than this one again.
    return unit ? scaleOfUnit(*unit) : std::nullopt;
}

std::optional<qint64> of(double weightAfterRefraction, const std::optional<double> &price, const std::optional<QString> &unit)
{
    const std::optional<AmountScale> scale = scaleOfUnit(unit);
    if (!price || !scale) {
        return std::nullopt;
    }
    return scale->wholeFcfa(weightAfterRefraction, *price);
}

std::optional<double> payableWeight(const WeighingEntity &weighing)
{
    // Presence decides, not value: a refracted weight of 0 is still used instead of the net
    // weight.
    return weighing.refractedWeight ? weighing.refractedWeight : weighing.netWeight;
}

std::optional<qint64> of(const WeighingEntity &weighing)
{
    const std::optional<double> weight = payableWeight(weighing);
    // The status is tested as well as the weight, so a weighing that carries weights but is not
    // completed still owes nothing.
    if (weighing.status != WeighingStatus::completed || !weight) {
        return std::nullopt;
    }
    return of(*weight, weighing.productPrice, weighing.productUnit);
}

QString digits(qint64 amount)
{
    // The sign is set aside so that it is not counted as a digit when grouping; it is put back at
    // the end.
    const QString plain = QString::number(amount < 0 ? -amount : amount);
    QString grouped;
    grouped.reserve(plain.size() + plain.size() / 3 + 1);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // A space goes in when the digits left form whole groups of three: in 1250 that is at i =
        // 1, with 3 left. The i > 0 test keeps 250 from starting with a space.
        if (i > 0 && (plain.size() - i) % 3 == 0) {
            grouped += QLatin1Char(' ');
        }
        grouped += plain[i];
    }
    return amount < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString text(const std::optional<qint64> &amount)
{
    return amount ? digits(*amount) + QStringLiteral(" FCFA") : QStringLiteral("-");
}

QString textOf(const WeighingEntity &weighing)
{
    return text(of(weighing));
}

} // namespace AmountPayable
