#pragma once

#include "features/company_settings/domain/entities/company_settings_entity.h"
#include "features/weighings/domain/entities/weighing_entity.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The texts of the home page: numbers with one decimal and a point, no thousands separator;
// "-" where a value is missing.
namespace HomeTexts {

// "Bonjour" before noon, "Bon apres-midi" until 18:00, then "Bonsoir".
QString greeting(const QTime &time);
// The record's name (even empty), or "Tarvelo" without a record.
QString companyName(const std::optional<CompanySettingsEntity> &settings);
// "lundi 14 décembre 2026": the pattern "EEEE d MMMM yyyy" in French, whatever the system's locale.
QString longDate(const QDate &date);
QString oneDecimal(double value);
// "350.4 kg", or "- kg" without a weight.
QString kilograms(const std::optional<double> &weight);
// A weighing's first weight and its net weight as kilograms, followed by " (manuel)" when the
// weight was typed by hand: the net weight when either weight was (ManualWeightMark).
QString firstWeight(const WeighingEntity &weighing);
QString netWeight(const WeighingEntity &weighing);
// The average net weight per weighing, "-" when there is none.
QString averageKilograms(double total, int count);
// "dd/MM HH:mm", or "-".
QString dayAndTime(const std::optional<QDateTime> &moment);
// The name, or "-" when there is none or it is empty.
QString nameOrDash(const std::optional<QString> &name);

} // namespace HomeTexts
