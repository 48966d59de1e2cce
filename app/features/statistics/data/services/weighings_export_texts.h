#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The texts both exported documents show, from the same rules: dates "dd/MM/yyyy HH:mm", weights
// with one decimal, "-" for what is missing.
namespace WeighingsExportTexts {

// Code, reference date, producer, product, weight text, status label, amount payable: one row of
// the table.
using TableRow = std::array<QString, 7>;

// The second weighing date, else the first; "-" without one.
QString referenceDate(const WeighingEntity &weighing);
// A completed weighing's net weight + " kg"; any other its first weight + " kg (1ere)"; a missing
// number is "-" and keeps its suffix.
QString weight(const WeighingEntity &weighing);
// "En cours", "Terminee", "Annulee".
QString statusLabel(WeighingStatus status);
// The name, or "-" when there is none (a missing producer or product reads as an empty name).
QString nameOrDash(const std::optional<QString> &name);
// One decimal, a point as separator.
QString kilograms(double weight);
TableRow tableRow(const WeighingEntity &weighing);
// Amount payable: the whole FCFA with spaces between thousands ("1 250"), "-" without an amount;
// the total as "1 250 FCFA".
QString amount(const WeighingEntity &weighing);
QString totalAmount(qint64 amount);

// "15/01/2025 a 14:30".
QString generationStamp(const QDateTime &moment);
// "pesees_2025-01-15_14-30" followed by the extension (".pdf", ".doc").
QString fileName(const QDateTime &moment, const QString &extension);

// The set criteria of the filter, in order, each as one text: start date, end date, producer,
// product, status. The PDF header writes "Du: " and "Au: "; the Word filter line "Du " and "Au ".
enum class DateLabels { withColon, withoutColon };
QStringList criteria(const WeighingsFilter &filter, DateLabels labels);
// The Word filter line: the criteria joined by " | "; empty with no criterion.
QString filterText(const WeighingsFilter &filter);

} // namespace WeighingsExportTexts
