// Local days against the totals' UTC hours: in a zone whose midnight falls inside an hour
// (India, UTC+5:30) and across the changes of clocks (Paris), a weighing one second before a
// local midnight and one at midnight land on their own side of every period and trend day.
#include "statistics_fixture.h"

#include "support/blocking_wait.h"
#include "support/random_weighing_history.h"
#include "support/scoped_time_zone.h"

namespace {

struct ZoneCase {
    const char *name;
    const char *zone;
    int year, month, day, hour, minute;
};

class StatisticsTimeZoneTest : public StatisticsFixture, public ::testing::WithParamInterface<ZoneCase> {};

} // namespace

TEST_P(StatisticsTimeZoneTest, MidnightsSplitTheFiguresAsTheDefinitionDoes)
{
    const ZoneCase &zone = GetParam();
    const ScopedTimeZone localZone(zone.zone);
    const QDateTime now = at(zone.year, zone.month, zone.day, zone.hour, zone.minute);
    clock->set(now);
    ASSERT_EQ(blockingWait(database->open()), std::nullopt);

    // Around the start of each of the last 32 local days (every trend day, the week and the month
    // of these dates): one second before midnight and midnight itself.
    const qint64 farmer = addFarmer(QStringLiteral("Awa"));
    const qint64 product = addProduct(QStringLiteral("Cacao"), QStringLiteral("kg"));
    for (int back = 0; back < 32; ++back) {
        const QDateTime midnight = now.date().addDays(-back).startOfDay();
        add({.netWeight = 1.0, .date2 = midnight.addSecs(-1), .farmerId = farmer, .productId = product, .price = 100.0});
        add({.netWeight = 1000.0, .date2 = midnight, .farmerId = farmer, .productId = product, .price = 100.0});
    }
    RandomWeighingHistory::fill(filePath, now, 600, 20251218u);

    const StatisticsEntity statistics = statisticsBothWays();
    ASSERT_EQ(statistics.lastDays.size(), 30);
    for (qsizetype i = 0; i < statistics.lastDays.size(); ++i) {
        SCOPED_TRACE(statistics.lastDays[i].day.toString(Qt::ISODate).toStdString());
        // Its own midnight, and the second before the next one (today's next is still to come).
        EXPECT_GE(statistics.lastDays[i].count, i + 1 < statistics.lastDays.size() ? 2 : 1);
    }
    EXPECT_GE(statistics.todayCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, StatisticsTimeZoneTest,
    ::testing::Values(ZoneCase{"KolkataMidMonth", "Asia/Kolkata", 2025, 6, 18, 9, 0},
                      ZoneCase{"KolkataFirstOfMonth", "Asia/Kolkata", 2025, 7, 1, 0, 10},
                      ZoneCase{"KathmanduMonday", "Asia/Kathmandu", 2025, 6, 16, 23, 59},
                      ZoneCase{"ParisAfterSpringChange", "Europe/Paris", 2025, 4, 1, 12, 0},
                      ZoneCase{"ParisSpringChangeDay", "Europe/Paris", 2025, 3, 30, 4, 0},
                      ZoneCase{"ParisAfterAutumnChange", "Europe/Paris", 2025, 10, 27, 8, 30},
                      ZoneCase{"ParisAutumnChangeDay", "Europe/Paris", 2025, 10, 26, 23, 0}),
    [](const auto &info) { return std::string(info.param.name); });
