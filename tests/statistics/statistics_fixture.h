#pragma once

#include "core/database/app_database.h"
#include "features/statistics/domain/usecases/get_statistics_use_case.h"
#include "support/fixed_clock.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A database file in a temporary folder, the weighing repository over it and a clock fixed at
// `now`, with short ways to write the rows the figures are made of.
class StatisticsFixture : public ::testing::Test {
public:
    static QDateTime at(int year, int month, int day, int hour, int minute, int second = 0);

protected:
    struct Row {
        QString status = QStringLiteral("completed");
        std::optional<double> netWeight{};
        std::optional<QDateTime> date2{};
        std::optional<QDateTime> date1{};
        std::optional<qint64> farmerId{};
        std::optional<qint64> productId{};
        std::optional<double> refraction{};
        std::optional<double> refractedWeight{};
        std::optional<double> price{};
    };

    StatisticsFixture();

    qint64 addFarmer(const QString &name);
    qint64 addProduct(const QString &name);
    qint64 addProduct(const QString &name, const QString &unit);
    void add(const Row &row);
    // A completed weighing of this net weight, weighed a second time an hour before now.
    void addCompleted(double netWeight, std::optional<qint64> farmerId = {}, std::optional<qint64> productId = {});

    // The figures through the use case (the database's totals), and by the definition over
    // every weighing read back; a test checks that both agree before reading either.
    StatisticsEntity fastStatistics();
    StatisticsEntity referenceStatistics();
    StatisticsEntity statisticsBothWays();

    // The service locator as the statistics page finds it: this file, this clock, the weighings'
    // and the statistics' wiring. Reset it in TearDown.
    void wireStatisticsPage();

    QTemporaryDir directory;
    QString filePath = directory.filePath(QStringLiteral("tarvelo.db"));
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(filePath);
    std::shared_ptr<IWeighingRepository> repository;
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(at(2025, 6, 18, 14, 30));

private:
    int _codes = 0;
};

// Both sides hold the same figures; the top lists may order equal totals differently.
void expectSameStatistics(const StatisticsEntity &fast, const StatisticsEntity &reference);
