#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QDateTime>
#include <QList>

#include <optional>

// The rules of the weighings list, on a list in memory. They define what any faster reading of
// the list (in SQL, page by page) must give.
namespace WeighingsFilterRules {

// The date a weighing is listed and sorted by: its second weighing date, else its first.
std::optional<QDateTime> referenceDate(const WeighingEntity &weighing);

// The weighings that pass the filter, latest reference date first, those without a date last
// (in their given order among equal dates):
// - start date: reference date at or after that day 00:00 local time; without a date, dropped;
// - end date: reference date at or before that day 23:59:59.000 local time; without, dropped;
// - producer / product name, when not empty: the weighing's name equals it once both are
//   lower-cased (accented capitals included: "É" matches "é"); without a name, dropped;
// - status: equal.
QList<WeighingEntity> apply(QList<WeighingEntity> weighings, const WeighingsFilter &filter);

// The fold used to compare names: lower case, as QString::toLower does.
QString foldName(const QString &name);

} // namespace WeighingsFilterRules
