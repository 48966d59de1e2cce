/*
 * Compares local date-times across a year before and after pinning the zone through the TZ
 * variable.
 */
#include "core/utils/local_time_zone.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

// Pinning the zone must not change a single local date-time: same zone, same summer time rules.
TEST(LocalTimeZone, PinningKeepsEveryLocalDateTime)
{
    if (std::getenv("TZ") != nullptr) {
        GTEST_SKIP() << "TZ is set in this environment; nothing is pinned";
    }
    if (!QFile::exists(QStringLiteral("/etc/localtime"))) {
        GTEST_SKIP() << "this machine has no system zone file";
    }
    std::vector<QString> before;
    // The start is fixed in UTC so that both loops visit the same instants whatever the local
    // zone.
    const qint64 start = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // A step of 18017 seconds gives 1756 samples over 366 days, and the extra 17 seconds keep them
    // from falling on whole hours.
    const qint64 everyFiveHours = 5 * 3600 + 17;
    for (qint64 s = start; s < start + 366 * 86400; s += everyFiveHours) {
        before.push_back(QDateTime::fromSecsSinceEpoch(s).toString(Qt::ISODate));
    }
    LocalTimeZone::pinSystemZone();
    std::size_t i = 0;
    for (qint64 s = start; s < start + 366 * 86400; s += everyFiveHours, ++i) {
        ASSERT_EQ(QDateTime::fromSecsSinceEpoch(s).toString(Qt::ISODate), before[i]);
    }
    // A second call must leave the variable as the first one set it.
    LocalTimeZone::pinSystemZone();
    EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
}
