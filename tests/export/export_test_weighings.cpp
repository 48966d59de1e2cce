/*
 * Builds weighing entities for the export tests from a few arguments, filling the rest with fixed
 * values. The date text goes through at(), many() builds on completed(), and cancelled() is a
 * pending() weighing with another status.
 */
#include "export_test_weighings.h"

namespace ExportTestWeighings {

QDateTime at(const QString &dayAndTime)
{
    // Text in another form gives an invalid QDateTime, not an error.
    return QDateTime::fromString(dayAndTime, QStringLiteral("dd/MM/yyyy HH:mm"));
}

WeighingEntity completed(const QString &code, const QString &date2, std::optional<double> netWeight, std::optional<QString> farmer,
                         std::optional<QString> product)
{
    WeighingEntity weighing;
    weighing.weighingCode = code;
    weighing.weighingDate1 = at(date2).addSecs(-3600);
    weighing.weight1 = 1000.0;
    weighing.weighingDate2 = at(date2);
    // Keeps the weights consistent: a net weight of 840 gives 1000 - 840 = 160. Without one, both
    // weights are 1000.
    weighing.weight2 = 1000.0 - netWeight.value_or(0.0);
    weighing.netWeight = netWeight;
    weighing.farmerName = std::move(farmer);
    weighing.productName = std::move(product);
    weighing.productPrice = 500.0;
    weighing.productUnit = QStringLiteral("kg");
    weighing.status = WeighingStatus::completed;
    return weighing;
}

WeighingEntity pending(const QString &code, const QString &date1, std::optional<double> weight1, std::optional<QString> farmer,
                       std::optional<QString> product)
{
    WeighingEntity weighing;
    weighing.weighingCode = code;
    // An empty text leaves the first date unset.
    if (!date1.isEmpty()) {
        weighing.weighingDate1 = at(date1);
    }
    weighing.weight1 = weight1;
    weighing.farmerName = std::move(farmer);
    weighing.productName = std::move(product);
    return weighing;
}

WeighingEntity cancelled(const QString &code, const QString &date1, double weight1)
{
    WeighingEntity weighing = pending(code, date1, weight1);
    weighing.status = WeighingStatus::cancelled;
    return weighing;
}

QList<WeighingEntity> many(int count)
{
    QList<WeighingEntity> weighings;
    const QDateTime start = at(QStringLiteral("15/01/2025 14:00"));
    for (int i = 0; i < count; ++i) {
        // i = 0 gives 20250115-0001 at 14:00 with 500 kg. From i = 15 the date falls on 14/01
        // while the code keeps its 20250115 prefix.
        weighings << completed(QStringLiteral("20250115-%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                               start.addSecs(-3600LL * i).toString(QStringLiteral("dd/MM/yyyy HH:mm")), 500.0 + i);
    }
    return weighings;
}

} // namespace ExportTestWeighings
