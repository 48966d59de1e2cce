// The figures' edge cases, each checked on the database's totals and on the definition over every
// weighing read back from the same file.
#include "statistics_fixture.h"

#include "support/blocking_wait.h"
#include "support/not_a_database_file.h"

namespace {

using StatisticsComputationTest = StatisticsFixture;

// One value for the clock, and whether the day before it lies in the same week, which starts on
// Monday, and in the same month.
struct DayCase {
    const char *name;
    QDateTime now;
    bool yesterdayInWeek;
    bool yesterdayInMonth;
};

class StatisticsPeriodTest : public StatisticsFixture, public ::testing::WithParamInterface<DayCase> {};

} // namespace

// Places one weighing on each side of midnight, at 23:59 and at exactly 00:00. The weights 40 and
// 2.5 differ, so a wrong sum tells which one was miscounted: a period that includes yesterday
// gives 42.5, one that starts today gives 2.5.
TEST_P(StatisticsPeriodTest, YesterdayAt2359IsNeverTodayAndInTheWeekAndMonthUnlessTheyStartToday)
{
    clock->set(GetParam().now);
    const QDateTime midnight(GetParam().now.date(), QTime(0, 0));
    add({.netWeight = 40.0, .date2 = midnight.addSecs(-60)});
    add({.netWeight = 2.5, .date2 = midnight});

    const StatisticsEntity statistics = statisticsBothWays();
    EXPECT_EQ(statistics.todayCount, 1);
    EXPECT_EQ(statistics.todayWeight, 2.5);
    EXPECT_EQ(statistics.weekCount, GetParam().yesterdayInWeek ? 2 : 1);
    EXPECT_EQ(statistics.weekWeight, GetParam().yesterdayInWeek ? 42.5 : 2.5);
    EXPECT_EQ(statistics.monthCount, GetParam().yesterdayInMonth ? 2 : 1);
    EXPECT_EQ(statistics.monthWeight, GetParam().yesterdayInMonth ? 42.5 : 2.5);
    EXPECT_EQ(statistics.totalWeight, 42.5);
}

// The dates cover the combinations of the two flags. On Tuesday 1 July 2025 yesterday is Monday 30
// June, in this week but in last month; on Monday 16 June it is the reverse; Monday 1 September
// starts both periods at once. The names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Days, StatisticsPeriodTest,
    ::testing::Values(DayCase{"Monday", StatisticsFixture::at(2025, 6, 16, 10, 0), false, true},
                      DayCase{"FirstOfMonth", StatisticsFixture::at(2025, 7, 1, 10, 0), true, false},
                      DayCase{"MondayFirstOfMonth", StatisticsFixture::at(2025, 9, 1, 0, 0, 1), false, false},
                      DayCase{"OrdinaryDay", StatisticsFixture::at(2025, 6, 18, 14, 30), true, true},
                      DayCase{"SundayLastSecond", StatisticsFixture::at(2025, 6, 22, 23, 59, 59), true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StatisticsComputationTest, PeriodsGoByTheSecondWeighingDateAndTheFutureCountsInAll)
{
    const QDateTime now = clock->now();
    // Counts today although the first weighing was a day earlier.
    add({.netWeight = 10.0, .date2 = now.addSecs(-600), .date1 = now.addDays(-1)});
    // Periods have a start but no end: a second weighing three days ahead still counts in today's
    // figures, which makes them 10 + 20 = 30.
    add({.netWeight = 20.0, .date2 = now.addDays(3)});
    // The reverse of the first row: the first weighing is from today but the second is 60 days
    // old, so it adds to the overall total alone.
    add({.netWeight = 30.0, .date2 = now.addDays(-60), .date1 = now.addSecs(-600)});
    // Without a second date a completed weighing belongs to no period, yet it still counts in
    // completedCount and in the total of 65.
    add({.netWeight = 5.0, .date2 = std::nullopt, .date1 = now});

    const StatisticsEntity statistics = statisticsBothWays();
    EXPECT_EQ(statistics.todayCount, 2);
    EXPECT_EQ(statistics.todayWeight, 30.0);
    EXPECT_EQ(statistics.monthCount, 2);
    EXPECT_EQ(statistics.completedCount, 4);
    EXPECT_EQ(statistics.totalWeight, 65.0);
}

TEST_F(StatisticsComputationTest, PendingAndCancelledWeighingsAddToNoTotal)
{
    const qint64 farmer = addFarmer(QStringLiteral("Koné"));
    const qint64 product = addProduct(QStringLiteral("Cacao"));
    const QDateTime now = clock->now();
    // The first three statuses, the empty one included, count as pending, hence 3 pending and 1
    // cancelled. Each row has a weight, a date, a farmer, a product and a refraction, so the zeros
    // below can come only from the status.
    for (const char *status : {"in_progress", "pending", "", "cancelled"}) {
        add({.status = QString::fromLatin1(status), .netWeight = 99.0, .date2 = now, .farmerId = farmer, .productId = product,
             .refraction = 4.0});
    }

    const StatisticsEntity statistics = statisticsBothWays();
    EXPECT_EQ(statistics.pendingCount, 3);
    EXPECT_EQ(statistics.cancelledCount, 1);
    EXPECT_EQ(statistics.completedCount, 0);
    EXPECT_EQ(statistics.todayWeight, 0.0);
    EXPECT_EQ(statistics.totalWeight, 0.0);
    EXPECT_TRUE(statistics.topFarmers.isEmpty());
    EXPECT_TRUE(statistics.topProducts.isEmpty());
    EXPECT_EQ(statistics.averageRefraction, std::nullopt);
}

TEST_F(StatisticsComputationTest, OneProducersWeighingsMakeOneEntry)
{
    const qint64 farmer = addFarmer(QStringLiteral("Élodie Traoré"));
    addCompleted(100.0, farmer);
    addCompleted(250.0, farmer);

    const StatisticsEntity statistics = statisticsBothWays();
    // 100 + 250 = 350 over two weighings; the list has no second entry for the same farmer.
    EXPECT_EQ(statistics.topFarmers, (QList<FarmerStat>{{QStringLiteral("Élodie Traoré"), 350.0, 2}}));
}

// Entries are grouped by the text of the name, not by the row's id. Two products called "Cacao"
// merge into 10 + 20 = 30, while "cacao" stays apart. No product, an empty name and an id without
// a row all fall under "Non specifie", giving 3 + 4 + 5 = 12 over three weighings.
TEST_F(StatisticsComputationTest, NamesAreKeysOfExactTextAndNoNameCountsAsNonSpecifie)
{
    const qint64 cacao = addProduct(QStringLiteral("Cacao"));
    const qint64 sameName = addProduct(QStringLiteral("Cacao"));
    const qint64 lowerCase = addProduct(QStringLiteral("cacao"));
    const qint64 empty = addProduct(QString());
    addCompleted(10.0, std::nullopt, cacao);
    addCompleted(20.0, std::nullopt, sameName);
    addCompleted(1.0, std::nullopt, lowerCase);
    addCompleted(3.0, std::nullopt, std::nullopt);
    addCompleted(4.0, std::nullopt, empty);
    addCompleted(5.0, std::nullopt, 999); // a product row that no longer exists

    const StatisticsEntity statistics = statisticsBothWays();
    EXPECT_EQ(statistics.topProducts, (QList<ProductStat>{{QStringLiteral("Cacao"), 30.0, 2},
                                                          {QStringLiteral("Non specifie"), 12.0, 3},
                                                          {QStringLiteral("cacao"), 1.0, 1}}));
    // None of the six weighings has a farmer, so all of them share one entry: 10 + 20 + 1 + 3 + 4
    // + 5 = 43.
    EXPECT_EQ(statistics.topFarmers, (QList<FarmerStat>{{QStringLiteral("Non specifie"), 43.0, 6}}));
}

// The label for missing names is an ordinary key, so a farmer who really has that name is added to
// it: 7 + 8 = 15.
TEST_F(StatisticsComputationTest, AProducerNamedNonSpecifieSharesTheEntryOfTheUnnamed)
{
    const qint64 named = addFarmer(QStringLiteral("Non specifie"));
    addCompleted(7.0, named);
    addCompleted(8.0);

    EXPECT_EQ(statisticsBothWays().topFarmers, (QList<FarmerStat>{{QStringLiteral("Non specifie"), 15.0, 2}}));
}

TEST_F(StatisticsComputationTest, AverageRefractionCountsOnlyRefractionsAboveZero)
{
    const QDateTime now = clock->now();
    for (std::optional<double> refraction : {std::optional<double>(2.0), std::optional<double>(0.0), std::optional<double>(5.0),
                                             std::optional<double>()}) {
        add({.netWeight = 1.0, .date2 = now, .refraction = refraction});
    }
    add({.status = QStringLiteral("cancelled"), .netWeight = 1.0, .refraction = 50.0});
    // Only 2 and 5 count, so the average is 7 / 2 = 3.5. The zero and the missing value are left
    // out of the divisor as well as the sum, and the cancelled 50 is ignored.
    EXPECT_EQ(statisticsBothWays().averageRefraction, 3.5);
}

// With nothing to average the result is unset rather than 0, whether the refraction is zero or
// absent.
TEST_F(StatisticsComputationTest, NoRefractionAboveZeroGivesNoAverage)
{
    add({.netWeight = 1.0, .refraction = 0.0});
    add({.netWeight = 1.0});
    EXPECT_EQ(statisticsBothWays().averageRefraction, std::nullopt);
}

TEST_F(StatisticsComputationTest, OnlyTheFiveLargestOfSevenProductsAreListedLargestFirst)
{
    const double totals[] = {300.0, 700.0, 100.0, 500.0, 600.0, 200.0, 400.0};
    for (int i = 0; i < 7; ++i) {
        addCompleted(totals[i], std::nullopt, addProduct(QStringLiteral("Produit %1").arg(i)));
    }
    // Id 1 is the first product inserted in this new file, "Produit 0", so its 300 grows to 350.
    // That keeps it fifth, and the products with 200 and 100 drop off the list.
    addCompleted(50.0, std::nullopt, 1);

    const StatisticsEntity statistics = statisticsBothWays();
    QList<double> listed;
    for (const ProductStat &product : statistics.topProducts) {
        listed.append(product.totalWeight);
    }
    EXPECT_EQ(listed, (QList<double>{700.0, 600.0, 500.0, 400.0, 350.0}));
    EXPECT_EQ(statistics.topProducts.first().name, QStringLiteral("Produit 1"));
}

// The missing weight adds 0 to the sums, but the weighing is still counted for the day and for the
// farmer: 12.5 over two weighings.
TEST_F(StatisticsComputationTest, AMissingNetWeightCountsZeroButCountsTheWeighing)
{
    const qint64 farmer = addFarmer(QStringLiteral("Zoungrana"));
    add({.netWeight = std::nullopt, .date2 = clock->now(), .farmerId = farmer});
    addCompleted(12.5, farmer);

    const StatisticsEntity statistics = statisticsBothWays();
    EXPECT_EQ(statistics.todayCount, 2);
    EXPECT_EQ(statistics.todayWeight, 12.5);
    EXPECT_EQ(statistics.topFarmers, (QList<FarmerStat>{{QStringLiteral("Zoungrana"), 12.5, 2}}));
}

TEST_F(StatisticsComputationTest, AnEmptyHistoryGivesZerosAndNoAverage)
{
    StatisticsEntity expected;
    // Counts down from 29 to 0 so that the days come oldest first and today last, the order that
    // the comparison of whole entities requires. The other fields keep their defaults.
    for (int back = 29; back >= 0; --back) {
        expected.lastDays.append(DailyTotal{clock->now().date().addDays(-back), 0.0, 0});
    }
    EXPECT_EQ(statisticsBothWays(), expected);
}

TEST_F(StatisticsComputationTest, AFileThatIsNotADatabaseGivesTheRepositorysFailure)
{
    ASSERT_TRUE(writeNotADatabaseFile(filePath));
    // Calls the use case directly because fastStatistics takes the value without looking for a
    // failure.
    GetStatisticsUseCase useCase(repository, clock);
    const Result<StatisticsEntity> result = blockingWait(useCase.call());
    ASSERT_TRUE(result.isFailure());
    EXPECT_FALSE(result.failure()->message().isEmpty());
}

// Each period card's amount adds the rounded amounts of its completed weighings; a unit without
// an amount, a missing price, a vanished product or a status other than completed adds nothing.
TEST_F(StatisticsComputationTest, PeriodAmountsAddTheAmountsPayableOfTheCompletedWeighings)
{
    const QDateTime now = clock->now();
    const QDateTime today = now.addSecs(-600);
    // The clock stands at 18 June 2025, so 40 days back is 9 May, outside today, this week and
    // this month.
    const QDateTime lastMonth = now.addDays(-40);
    const qint64 cocoa = addProduct(QStringLiteral("Cacao"), QStringLiteral("kg"));
    // The spaces and the capital must not matter: the unit is read as tonnes, so 1250 kg at 250000
    // a tonne is 1.25 × 250000 = 312500.
    const qint64 maize = addProduct(QStringLiteral("Mais"), QStringLiteral(" Tonne "));
    const qint64 sacks = addProduct(QStringLiteral("Igname"), QStringLiteral("sac"));
    // The refracted weight is the one paid for when there is one: 798 × 1000 = 798000, not 840 ×
    // 1000.
    add({.netWeight = 840.0, .date2 = today, .productId = cocoa, .refraction = 5.0, .refractedWeight = 798.0, .price = 1000.0});
    // Rounding happens for each weighing before the sum, which is why a whole 3 appears in the
    // expected amount.
    add({.netWeight = 2.5, .date2 = today, .productId = cocoa, .price = 1.0});              // 2.5 rounds to 3
    add({.netWeight = 1250.0, .date2 = today, .productId = maize, .price = 250000.0});     // 312 500
    add({.netWeight = 100.0, .date2 = today, .productId = sacks, .price = 5000.0});        // no amount
    add({.netWeight = 100.0, .date2 = today, .productId = cocoa});                         // no price
    add({.netWeight = 100.0, .date2 = today, .productId = 9999, .price = 1000.0});         // vanished product
    add({.status = QStringLiteral("cancelled"), .netWeight = 100.0, .date2 = today, .productId = cocoa, .price = 1000.0});
    add({.status = QStringLiteral("in_progress"), .netWeight = 100.0, .date2 = today, .productId = cocoa, .price = 1000.0});
    add({.netWeight = 10.0, .date2 = lastMonth, .productId = cocoa, .price = 1000.0});

    const StatisticsEntity statistics = statisticsBothWays();
    EXPECT_EQ(statistics.todayAmount, 798000 + 3 + 312500);
    // All the rows that yield an amount are from today except the one in May, so the three periods
    // must agree.
    EXPECT_EQ(statistics.weekAmount, statistics.todayAmount);
    EXPECT_EQ(statistics.monthAmount, statistics.todayAmount);
}

// The trend: the last 30 local days, today last; the first day from its 00:00, nothing before it
// nor from tomorrow 00:00; a day without weighings is a zero bar; a pending weighing never counts.
TEST_F(StatisticsComputationTest, TrendHasTheLast30DaysWithZeroForEmptyDays)
{
    const QDateTime now = clock->now();
    const QDate today = now.date();
    // With the clock at 18 June this is 20 May at 00:00, the first moment the trend includes.
    const QDateTime firstDay(today.addDays(-29), QTime(0, 0));
    // The weights are powers of two, so each day's sum shows exactly which rows reached it: 12 can
    // only be 4 + 8.
    add({.netWeight = 1.0, .date2 = firstDay.addSecs(-1)});
    add({.netWeight = 2.0, .date2 = firstDay});
    add({.netWeight = 4.0, .date2 = QDateTime(today.addDays(-3), QTime(12, 0))});
    add({.netWeight = 8.0, .date2 = QDateTime(today.addDays(-3), QTime(23, 59, 59))});
    add({.netWeight = 16.0, .date2 = QDateTime(today, QTime(0, 0))});
    // Exactly midnight tomorrow is already outside. Unlike the period figures, the trend has an
    // upper end, so today's bar stays at 16.
    add({.netWeight = 32.0, .date2 = QDateTime(today.addDays(1), QTime(0, 0))});
    add({.status = QStringLiteral("pending"), .netWeight = 64.0, .date2 = now.addSecs(-60)});
    // Has no second date, so it gets no bar, although its first weighing is now.
    add({.netWeight = 128.0, .date2 = std::nullopt, .date1 = now});

    const StatisticsEntity statistics = statisticsBothWays();
    ASSERT_EQ(statistics.lastDays.size(), 30);
    for (int i = 0; i < 30; ++i) {
        // Index 0 is 29 days back and index 29 is today, so index 26 below is three days ago.
        EXPECT_EQ(statistics.lastDays[i].day, today.addDays(i - 29));
    }
    EXPECT_EQ(statistics.lastDays[0], (DailyTotal{today.addDays(-29), 2.0, 1}));
    EXPECT_EQ(statistics.lastDays[26], (DailyTotal{today.addDays(-3), 12.0, 2}));
    EXPECT_EQ(statistics.lastDays[29], (DailyTotal{today, 16.0, 1}));
    EXPECT_EQ(statistics.lastDays[1], (DailyTotal{today.addDays(-28), 0.0, 0}));
}
