#pragma once

#include "core/utils/amount_scale.h"
#include "features/weighings/domain/entities/weighing_entity.h"

#include <QString>

#include <optional>

// What the buyer owes for a weighing: the weight after refraction (the net weight when there is
// none) times the unit price copied at the first weighing, converted by the unit of the product,
// rounded to the whole FCFA. Nothing of it is stored: it is computed from the stored weighing.
namespace AmountPayable {

// The unit texts that give an amount, trimmed and in any letter case: "kg" (the price is per
// kilogram), "t" and "tonne" (per tonne), "g" (per gram). Any other unit ("sac", "piece"...), or
// none (no product, or a product that no longer exists), gives no amount.
std::optional<AmountScale> scaleOfUnit(const QString &unit);
std::optional<AmountScale> scaleOfUnit(const std::optional<QString> &unit);

// The amount for this weight at this price and unit; none without a price or without a unit that
// gives one.
std::optional<qint64> of(double weightAfterRefraction, const std::optional<double> &price, const std::optional<QString> &unit);
// The weight the amount is paid on: the stored refracted weight, else the net weight.
std::optional<double> payableWeight(const WeighingEntity &weighing);
// The amount of a completed weighing; a weighing in progress or cancelled has none.
std::optional<qint64> of(const WeighingEntity &weighing);

// "1 250": the whole FCFA with a space between each group of three digits.
QString digits(qint64 amount);
// "1 250 FCFA", or "-" when there is no amount.
QString text(const std::optional<qint64> &amount);
// The amount of the weighing as shown on a ticket, a card or an export: "1 250 FCFA" or "-".
QString textOf(const WeighingEntity &weighing);

} // namespace AmountPayable
