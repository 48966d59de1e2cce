// The database's totals against the definition over every weighing, on awkward random histories
// written into real database files, at the moments where period bounds are easy to get wrong.
#include "statistics_fixture.h"

#include "support/blocking_wait.h"
#include "support/random_weighing_history.h"

namespace {

// A value for the clock, with the name that labels it in the test names.
struct Moment {
    const char *name;
    QDateTime now;
};

class StatisticsEquivalenceTest : public StatisticsFixture, public ::testing::WithParamInterface<std::tuple<Moment, quint32>> {};

} // namespace

TEST_P(StatisticsEquivalenceTest, DatabaseTotalsEqualTheDefinitionOverEveryWeighing)
{
    const auto &[moment, seed] = GetParam();
    clock->set(moment.now);
    // The database is opened before the history is written, because fill works on the file by its
    // path; open gives nullopt when it succeeds.
    ASSERT_EQ(blockingWait(database->open()), std::nullopt);
    RandomWeighingHistory::fill(filePath, moment.now, 2500, seed);

    const StatisticsEntity reference = referenceStatistics();
    const StatisticsEntity fast = fastStatistics();
    expectSameStatistics(fast, reference);

    // The history reaches every part of the definition.
    EXPECT_GT(reference.todayCount, 0);
    // Not strictly greater, since on a Monday the week starts today and the two counts can be
    // equal.
    EXPECT_GE(reference.weekCount, reference.todayCount);
    EXPECT_GT(reference.pendingCount, 0);
    EXPECT_GT(reference.cancelledCount, 0);
    EXPECT_EQ(reference.topFarmers.size(), 5);
    EXPECT_EQ(reference.topProducts.size(), 5);
    EXPECT_TRUE(reference.averageRefraction.has_value());
    EXPECT_GT(reference.weekAmount, 0);
    // Without such checks, two empty results would agree and the comparison would prove nothing.
    // Here more than 10 of the 30 days must have a weighing.
    EXPECT_GT(std::count_if(reference.lastDays.begin(), reference.lastDays.end(), [](const DailyTotal &day) { return day.count > 0; }), 10);
}

// Four moments with three seeds each make 12 tests.
INSTANTIATE_TEST_SUITE_P(
    MomentsAndSeeds, StatisticsEquivalenceTest,
    ::testing::Combine(::testing::Values(Moment{"Monday", StatisticsFixture::at(2025, 6, 16, 9, 15)},
                                         Moment{"FirstOfMonth", StatisticsFixture::at(2025, 7, 1, 16, 0)},
                                         Moment{"JustAfterMidnight", StatisticsFixture::at(2025, 6, 18, 0, 0, 1)},
                                         Moment{"SundayLastSecond", StatisticsFixture::at(2025, 6, 22, 23, 59, 59)}),
                       ::testing::Values(1u, 7u, 20251216u)),
    [](const auto &info) {
        // Gives names such as "Monday_seed7", so a failure tells which moment and seed to run
        // again.
        return std::string(std::get<0>(info.param).name) + "_seed" + std::to_string(std::get<1>(info.param));
    });
