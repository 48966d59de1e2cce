/*
 * Turns the fields of a weighing into the strings and status colours that the list shows. The
 * functions keep no state, and absent values go through missing(), so the dash is defined once.
 * weightLabel() and weight() make the same choice between completed and other weighings and must
 * change together, or a figure would stand under the wrong label.
 */
#include "features/statistics/presentation/widgets/weighings_list_texts.h"

#include "features/weighings/domain/entities/manual_weight_mark.h"

#include "features/weighings/domain/entities/weighings_filter_rules.h"

QString WeighingsListTexts::missing()
{
    return QStringLiteral("-");
}

QString WeighingsListTexts::orDash(const std::optional<QString> &text)
{
    // An empty text counts as absent, but one made of spaces is shown as it is.
    return text && !text->isEmpty() ? *text : missing();
}

QString WeighingsListTexts::kilograms(double weight)
{
    // QString::number ignores the locale: 1234.56 gives "1234.6 kg", with a point and no thousands
    // separator.
    return QString::number(weight, 'f', 1) + QStringLiteral(" kg");
}

QString WeighingsListTexts::referenceDate(const WeighingEntity &weighing)
{
    const std::optional<QDateTime> date = WeighingsFilterRules::referenceDate(weighing);
    return date ? date->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : missing();
}

QString WeighingsListTexts::weightLabel(const WeighingEntity &weighing)
{
    return weighing.status == WeighingStatus::completed ? QStringLiteral("Poids net") : QStringLiteral("1ere pesee");
}

QString WeighingsListTexts::weight(const WeighingEntity &weighing)
{
    const bool completed = weighing.status == WeighingStatus::completed;
    const std::optional<double> shown = completed ? weighing.netWeight : weighing.weight1;
    // Weighing journal: a weight typed by an administrator is marked.
    const bool manual = completed ? ManualWeightMark::netWeightIsManual(weighing) : weighing.weight1Manual;
    return (shown ? kilograms(*shown) : missing()) + ManualWeightMark::suffix(manual);
}

QString WeighingsListTexts::statusLabel(WeighingStatus status)
{
    return WeighingStatuses::label(status);
}

QColor WeighingsListTexts::statusColor(WeighingStatus status)
{
    switch (status) {
    case WeighingStatus::completed: return QColor(0x2E, 0x7D, 0x32);
    case WeighingStatus::cancelled: return QColor(0xD3, 0x2F, 0x2F);
    // Leaves the switch for the orange below, which also serves as the colour for a value outside
    // the three cases.
    case WeighingStatus::inProgress: break;
    }
    return QColor(0xEF, 0x6C, 0x00);
}
