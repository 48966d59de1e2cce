// The home page reads only the weighings its summary needs; what it publishes must equal the
// summary drawn from every weighing in memory (DaySummaryRules), on awkward random histories.
#include "home_fixture.h"

#include "core/dependencies/service_locator.h"
#include "features/home/domain/entities/day_summary.h"
#include "features/weighings/domain/usecases/get_all_weighings_use_case.h"

#include "../database/raw_database_file.h"
#include "support/random_weighing_history.h"

#include <QCoro/QCoroTask>

namespace {

struct Moment {
    const char *name;
    QDateTime now;
};

// Times at which the limits of a day, week or month are easy to get wrong. The first two lie two
// seconds apart but on different days, so they must not share the same "today".
const Moment moments[] = {
    {"just after midnight", QDateTime(QDate(2026, 12, 16), QTime(0, 0, 1))},
    {"23:59:59", QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59))},
    {"a Monday", QDateTime(QDate(2026, 12, 14), QTime(10, 30))},
    {"the first of a month", QDateTime(QDate(2026, 12, 1), QTime(14, 0))},
};
const quint32 seeds[] = {1, 7, 2026};

// The parameters are an index into moments and a seed for the random history.
class DaySummaryEquivalenceTest : public HomeFixture, public ::testing::WithParamInterface<std::tuple<int, quint32>> {};

// Manual weights on about one weighing in three, as the journal records them.
void markSomeWeightsManual(const QString &filePath, quint32 seed)
{
    // "%1" to "%3" are filled by the arg() calls, while the "%" followed by a space is left alone
    // and serves as SQL's modulo. With seed 1, ids 4 and 9 get a manual first weight, 6 and 13 a
    // manual second one, and 34 gets both, since 35 is divisible by 5 and 7.
    const QString manual = QStringLiteral("INSERT INTO weighing_journal (weighing_id, kind, source, recorded_at, row_state, digest)"
                                          " SELECT id, '%1', 'manual', 0, '', '' FROM weighings WHERE (id + %2) % %3 = 0");
    RawDatabaseFile file(filePath);
    file.execute(manual.arg(QStringLiteral("first_weight")).arg(seed).arg(5));
    file.execute(manual.arg(QStringLiteral("second_weight")).arg(seed).arg(7));
}

QList<WeighingEntity> everyWeighing()
{
    const Result<QList<WeighingEntity>> all = QCoro::waitFor(sl.get<GetAllWeighingsUseCase>()->call());
    EXPECT_FALSE(all.isFailure());
    // After a failure, which the line above has already reported, an empty list is returned rather
    // than reading a value that is not there.
    return all.isFailure() ? QList<WeighingEntity>() : all.value();
}

} // namespace

TEST_P(DaySummaryEquivalenceTest, publishesTheSummaryOfEveryWeighing)
{
    const auto [momentIndex, seed] = GetParam();
    const Moment &moment = moments[momentIndex];
    SCOPED_TRACE(moment.name);
    // The clock must be set before the cubit loads, so that the page and the reference summary
    // work from the same moment.
    clock->set(moment.now);
    RandomWeighingHistory::fill(filePath(), moment.now, 3000, seed);
    markSomeWeightsManual(filePath(), seed);

    const DaySummary reference = DaySummaryRules::summarise(everyWeighing(), moment.now);
    // These conditions keep the comparison meaningful: with empty or short lists, two wrong
    // results could agree. Having more pending weighings than the list shows also means the count
    // cannot be taken from the list's length.
    ASSERT_GT(reference.pendingCount, DaySummaryRules::recentCount) << "more pending weighings than the list shows";
    ASSERT_EQ(reference.pendingWeighings.size(), DaySummaryRules::recentCount);
    ASSERT_GT(reference.todayCount, 0);
    ASSERT_GT(reference.todayProductCount, 0);
    ASSERT_EQ(reference.recentWeighings.size(), DaySummaryRules::recentCount);

    // Kept in a variable for the rest of the test, because the published state is used by
    // reference.
    const auto cubit = loadedCubit();
    const HomeSuccess &published = success(*cubit);
    EXPECT_EQ(published.pendingCount, reference.pendingCount);
    // Whole weighings: names and manual marks included.
    EXPECT_EQ(published.pendingWeighings, reference.pendingWeighings);
    EXPECT_EQ(published.recentWeighings, reference.recentWeighings);
    EXPECT_EQ(published.todayCount, reference.todayCount);
    // Exactly equal: the same additions in the same order.
    EXPECT_EQ(published.todayNetWeight, reference.todayNetWeight);
    EXPECT_EQ(published.todayProductCount, reference.todayProductCount);
}

// Four moments with three seeds give 12 runs. Range leaves out its upper end, so the indices are 0
// to 3, and a new entry in moments is picked up by itself.
INSTANTIATE_TEST_SUITE_P(RandomHistories, DaySummaryEquivalenceTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(moments))), ::testing::ValuesIn(seeds)));

using DaySummaryFastReadingTest = HomeFixture;

TEST_F(DaySummaryFastReadingTest, holdsTheLatestCompletedWhenFewHaveASecondDate)
{
    // Fewer than five completed weighings with a second date: the undated ones fill the list.
    insertWeighing({QStringLiteral("DATEE"), QStringLiteral("completed"), monday, 1000.0, monday, 1.0});
    // With one dated weighing, four of the five places are left for these six, so two must be
    // dropped.
    for (int i = 0; i < 6; ++i) {
        insertWeighing({QStringLiteral("SANS-%1").arg(i), QStringLiteral("completed"), monday, 1000.0, std::nullopt, 1.0});
    }
    const DaySummary reference = DaySummaryRules::summarise(everyWeighing(), monday);
    const auto cubit = loadedCubit();
    EXPECT_EQ(success(*cubit).recentWeighings, reference.recentWeighings);
    ASSERT_EQ(reference.recentWeighings.size(), 5);
    // Pins the order as well: SANS-0 to SANS-3 fill the places after the dated one. Taking the
    // undated ones from the newest back would end the list with SANS-2.
    EXPECT_EQ(reference.recentWeighings.last().weighingCode, QStringLiteral("SANS-3"));
}
