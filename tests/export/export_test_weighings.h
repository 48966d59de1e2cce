#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Weighings as the list hands them to the export, written in a line each.
namespace ExportTestWeighings {

QDateTime at(const QString &dayAndTime); // "15/01/2025 14:30"
// When the documents of the tests say they were made.
inline const QDateTime generatedAt = at(QStringLiteral("15/01/2025 14:30"));

// Bought at 500 FCFA the kilogram.
WeighingEntity completed(const QString &code, const QString &date2, std::optional<double> netWeight, std::optional<QString> farmer = QStringLiteral("Kone"),
                         std::optional<QString> product = QStringLiteral("Cacao"));
WeighingEntity pending(const QString &code, const QString &date1, std::optional<double> weight1, std::optional<QString> farmer = QStringLiteral("Kone"),
                       std::optional<QString> product = QStringLiteral("Cacao"));
WeighingEntity cancelled(const QString &code, const QString &date1, double weight1);

// `count` completed weighings, one an hour back from 15/01/2025 14:00.
QList<WeighingEntity> many(int count);

} // namespace ExportTestWeighings
