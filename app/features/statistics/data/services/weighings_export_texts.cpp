/*
 * Turns weighings, filters and dates into the strings that the documents print. tableRow assembles
 * one row from the smaller functions here, so a change to one of them changes that column wherever
 * the row is shown. The rules for the reference date, the amount and the manual mark come from the
 * weighings entities; this code adds the formatting and the dash for a missing value.
 */
#include "features/statistics/data/services/weighings_export_texts.h"

#include "features/weighings/domain/entities/amount_payable.h"
#include "features/weighings/domain/entities/weighings_filter_rules.h"
// Weighing journal
#include "features/weighings/domain/entities/manual_weight_mark.h"

namespace WeighingsExportTexts {

namespace {
const QString dash = QStringLiteral("-");

QString numberOrDash(const std::optional<double> &number)
{
    return number ? kilograms(*number) : dash;
}

QString day(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

QString referenceDate(const WeighingEntity &weighing)
{
    const std::optional<QDateTime> date = WeighingsFilterRules::referenceDate(weighing);
    return date ? date->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : dash;
}

QString weight(const WeighingEntity &weighing)
{
    // Weighing journal: a weight typed by an administrator is marked (see the footnote).
    if (weighing.status == WeighingStatus::completed) {
        // The mark follows the unit, and is asked for the net weight here but for the first weight
        // below, matching the number shown.
        return numberOrDash(weighing.netWeight) + QStringLiteral(" kg") + ManualWeightMark::suffix(ManualWeightMark::netWeightIsManual(weighing));
    }
    return numberOrDash(weighing.weight1) + QStringLiteral(" kg (1ere)") + ManualWeightMark::suffix(weighing.weight1Manual);
}

QString statusLabel(WeighingStatus status)
{
    return WeighingStatuses::label(status);
}

QString nameOrDash(const std::optional<QString> &name)
{
    // An empty name counts as missing, so a cell never ends up blank for want of a name.
    return name && !name->isEmpty() ? *name : dash;
}

QString kilograms(double weight)
{
    // QString::number ignores the system language and groups no thousands: 1250 gives "1250.0".
    return QString::number(weight, 'f', 1);
}

TableRow tableRow(const WeighingEntity &weighing)
{
    // The order has to match the column titles, widths and alignments of the table, which are
    // looked up by the same index.
    return {weighing.weighingCode, referenceDate(weighing), nameOrDash(weighing.farmerName), nameOrDash(weighing.productName),
            weight(weighing), statusLabel(weighing.status), amount(weighing)};
}

QString amount(const WeighingEntity &weighing)
{
    const std::optional<qint64> payable = AmountPayable::of(weighing);
    return payable ? AmountPayable::digits(*payable) : dash;
}

QString totalAmount(qint64 amount)
{
    return AmountPayable::text(amount);
}

QString generationStamp(const QDateTime &moment)
{
    // The "a" is added outside the format strings, where QDateTime would read it as an AM/PM
    // marker.
    return moment.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") + moment.toString(QStringLiteral("HH:mm"));
}

QString fileName(const QDateTime &moment, const QString &extension)
{
    // The time is written with a hyphen, as Windows does not allow a colon in file names.
    return QStringLiteral("pesees_") + moment.toString(QStringLiteral("yyyy-MM-dd_HH-mm")) + extension;
}

QStringList criteria(const WeighingsFilter &filter, DateLabels labels)
{
    // The choice affects the two dates alone: 15 January 2025 as start gives "Du: 15/01/2025" or
    // "Du 15/01/2025", while the other labels keep their colon in both styles.
    const bool colon = labels == DateLabels::withColon;
    QStringList texts;
    if (filter.startDate) {
        texts << (colon ? QStringLiteral("Du: ") : QStringLiteral("Du ")) + day(*filter.startDate);
    }
    if (filter.endDate) {
        texts << (colon ? QStringLiteral("Au: ") : QStringLiteral("Au ")) + day(*filter.endDate);
    }
    // Being set is what counts here: a name that is present but empty still yields a criterion.
    if (filter.farmerName) {
        texts << QStringLiteral("Client: ") + *filter.farmerName;
    }
    if (filter.productName) {
        texts << QStringLiteral("Produit: ") + *filter.productName;
    }
    if (filter.status) {
        texts << QStringLiteral("Statut: ") + statusLabel(*filter.status);
    }
    return texts;
}

QString filterText(const WeighingsFilter &filter)
{
    return criteria(filter, DateLabels::withoutColon).join(QStringLiteral(" | "));
}

} // namespace WeighingsExportTexts
