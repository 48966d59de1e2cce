/*
 * Checks the state holder of the weighings list against a database file: which weighings a filter
 * lists, what the total weight counts, how many states are published and what an unreadable file
 * gives. Four of the tests take the cubit from `sl`, block until each call has ended and then look
 * at the current state. The order of answers is tested apart, with a repository that forwards to
 * the real one but keeps each listing behind a gate. There the calls are not blocked on: the test
 * opens the gates in the order it wants and polls for the result.
 */
#include "weighings_list_fixture.h"

#include "core/dependencies/service_locator.h"
#include "features/statistics/presentation/cubits/weighings_list_cubit.h"
#include "features/weighings/domain/entities/weighings_filter_rules.h"
#include "support/blocking_wait.h"
#include "support/eventually.h"
#include "support/not_a_database_file.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <memory>

namespace {

// One fixed day serves as both start and end of a filter, so a period of a single day is covered.
const QDate day(2026, 3, 14);

// The real repository, except that each listing answers only once the test releases it, so that
// answers can come back in another order than they were asked.
class HeldListings : public IWeighingRepository {
public:
    // Takes the repository to forward to; it shares ownership, so the real one lives as long as
    // this wrapper.
    explicit HeldListings(std::shared_ptr<IWeighingRepository> real) : _real(std::move(real)) {}

    // The filter is taken by value because the coroutine is suspended at the gate, and a reference
    // could outlive what it refers to. The real listing is read only after the release, so the
    // rows it sees are those stored at that moment.
    QCoro::Task<Result<WeighingsListing>> getWeighingsListing(WeighingsFilter filter) override
    {
        auto gate = std::make_shared<QPromise<void>>();
        gate->start();
        gates.append(gate);
        QFuture<void> released = gate->future();
        co_await released;
        co_return co_await _real->getWeighingsListing(filter);
    }
    // The index counts listings from 0 in the order they were asked; gates are kept after use, so
    // earlier indexes stay valid. The waiting coroutine goes on when the event loop runs, not
    // inside this call.
    void release(int index) { gates.at(index)->finish(); }

    // This call and the ones below pass straight through: a test has to release listings and
    // nothing else.
    QCoro::Task<Result<QList<WeighingEntity>>> getAllWeighings() override { return _real->getAllWeighings(); }
    QCoro::Task<Result<QList<WeighingEntity>>> getPendingWeighings() override { return _real->getPendingWeighings(); }
    QCoro::Task<Result<QList<WeighingEntity>>> getFilteredWeighings(WeighingsFilter filter) override
    {
        return _real->getFilteredWeighings(filter);
    }
    QCoro::Task<Result<qint64>> createWeighing(FirstWeighingRecord record) override { return _real->createWeighing(record); }
    QCoro::Task<Result<Unit>> updateWeighing(WeighingEntity weighing) override { return _real->updateWeighing(weighing); }
    QCoro::Task<Result<Unit>> completeWeighing(SecondWeighingRecord record) override { return _real->completeWeighing(record); }
    QCoro::Task<Result<QString>> generateWeighingCode() override { return _real->generateWeighingCode(); }
    QCoro::Task<Result<QList<WeighingEntity>>> getWeighingsByIds(QList<qint64> ids) override
    {
        return _real->getWeighingsByIds(ids);
    }
    QCoro::Task<Result<WeighingsOverview>> getWeighingsOverview() override { return _real->getWeighingsOverview(); }
    QCoro::Task<Result<WeighingAggregates>> getWeighingAggregates(WeighingAggregatesRequest request) override
    {
        return _real->getWeighingAggregates(request);
    }
    QCoro::Task<Result<DaySummaryWeighings>> getDaySummaryWeighings(QDateTime dayStart, int listedCount) override
    {
        return _real->getDaySummaryWeighings(dayStart, listedCount);
    }
    // The weighing journal.
    QCoro::Task<Result<Unit>> voidWeighing(WeighingVoid request) override { return _real->voidWeighing(request); }
    QCoro::Task<Result<QString>> getWeighingLastDigest(qint64 weighingId) override { return _real->getWeighingLastDigest(weighingId); }

    QList<std::shared_ptr<QPromise<void>>> gates;

private:
    std::shared_ptr<IWeighingRepository> _real;
};

class WeighingsListCubitTest : public WeighingsListFixture {
protected:
    // Builds the cubit by hand on the given repository instead of taking it from `sl`, so that
    // HeldListings can stand between the use cases and the database.
    std::shared_ptr<WeighingsListCubit> cubitOn(std::shared_ptr<IWeighingRepository> repository)
    {
        return std::make_shared<WeighingsListCubit>(WeighingsListCubit::UseCases{
            std::make_shared<GetWeighingsListingUseCase>(repository), std::make_shared<GetWeighingsByIdsUseCase>(repository),
            std::make_shared<GetWeighingsOverviewUseCase>(repository)});
    }

    // A success carries counts and a page reader rather than the rows themselves, so the rows have
    // to be read in a second step. The page must be readable: value() is taken without a check.
    static QList<WeighingEntity> firstPage(const WeighingsListSuccess &success)
    {
        return blockingWait(success.pages->readPage(0)).value();
    }
};

} // namespace

// Stored dates are whole seconds: a completion at 23:59:59.500 is stored as 23:59:59 and listed on
// that end date, one second later it is the next day. In memory, where a date can carry
// milliseconds, the rules keep 23:59:59.000 and drop 23:59:59.500.
TEST_F(WeighingsListCubitTest, TheEndDateKeepsItsLastWholeSecond)
{
    const QDateTime lastSecond(day, QTime(23, 59, 59));
    // The net weights 100, 200 and 400 give a different sum for each choice of rows, so the
    // expected 300 can only be A and B; A with C would give 500.
    insertWeighing({QStringLiteral("A"), QStringLiteral("completed"), lastSecond.addSecs(-3600), lastSecond.addMSecs(500), 900.0, 100.0});
    insertWeighing({QStringLiteral("B"), QStringLiteral("completed"), lastSecond.addSecs(-3600), lastSecond, 900.0, 200.0});
    insertWeighing({QStringLiteral("C"), QStringLiteral("completed"), lastSecond.addSecs(-3600), lastSecond.addSecs(1), 900.0, 400.0});
    const auto cubit = sl.get<WeighingsListCubit>();
    blockingWait(cubit->loadWeighings());
    blockingWait(cubit->applyFilter(WeighingsFilter{day, day}));

    const auto *success = cubit->as<WeighingsListSuccess>();
    ASSERT_TRUE(success);
    EXPECT_EQ(success->listedCount, 2);
    EXPECT_EQ(success->totalCount, 3);
    EXPECT_EQ(success->completedNetWeight, 300.0);
    const QList<WeighingEntity> listed = firstPage(*success);
    ASSERT_EQ(listed.size(), 2);
    // A and B are stored with the same second, so this also fixes the order of a tie: the one
    // inserted first is listed first.
    EXPECT_EQ(listed[0].weighingCode, QStringLiteral("A"));
    EXPECT_EQ(listed[1].weighingCode, QStringLiteral("B"));

    struct Case {
        int milliseconds;
        bool listed;
    };
    for (const Case &c : {Case{500, false}, Case{0, true}}) {
        WeighingEntity weighing;
        // The second date alone is set, which is the one the end date is compared with here; no
        // database is involved, so the milliseconds are kept.
        weighing.weighingDate2 = lastSecond.addMSecs(c.milliseconds);
        EXPECT_EQ(WeighingsFilterRules::apply({weighing}, WeighingsFilter{day, day}).size(), c.listed ? 1 : 0)
            << c.milliseconds << " ms";
    }
}

// P has no second date, so its first one, 08:00 on the chosen day, places it in the period, while
// Old lies 40 days back. The criterion is typed in lower case against a name stored in capitals,
// accents included.
TEST_F(WeighingsListCubitTest, ListsAPendingWeighingByItsFirstDateAndNamesEveryWeighingsProducers)
{
    const qint64 elodie = insertFarmer(QStringLiteral("ÉLODIE TRAORÉ"));
    const qint64 kone = insertFarmer(QStringLiteral("Koné"));
    // A producer without any weighing, there to show that the names come from weighings and not
    // from the table of producers.
    insertFarmer(QStringLiteral("Sans pesee"));
    const qint64 cacao = insertProduct(QStringLiteral("Cacao"));
    insertWeighing({QStringLiteral("P"), QStringLiteral("in_progress"), QDateTime(day, QTime(8, 0)), std::nullopt, 1250.5,
                    std::nullopt, elodie, cacao});
    insertWeighing({QStringLiteral("Old"), QStringLiteral("completed"), QDateTime(day.addDays(-40), QTime(8, 0)),
                    QDateTime(day.addDays(-40), QTime(9, 0)), 900.0, 400.0, kone, std::nullopt});
    const auto cubit = sl.get<WeighingsListCubit>();
    blockingWait(cubit->loadWeighings());
    blockingWait(cubit->applyFilter(WeighingsFilter{day.addDays(-1), day, QStringLiteral("élodie traoré")}));

    const auto *success = cubit->as<WeighingsListSuccess>();
    ASSERT_TRUE(success);
    ASSERT_EQ(success->listedCount, 1);
    EXPECT_EQ(firstPage(*success).at(0).weighingCode, QStringLiteral("P"));
    // Names of all weighings, also the one the filter hides; none of a producer without weighing.
    EXPECT_EQ(success->farmerNames, (QStringList{QStringLiteral("Koné"), QStringLiteral("ÉLODIE TRAORÉ")}));
    EXPECT_EQ(success->productNames, QStringList{QStringLiteral("Cacao")});
}

// A slow answer to an earlier filter never shows over a later one, whichever comes back first.
TEST_F(WeighingsListCubitTest, OnlyTheLatestFilterIsPublished)
{
    insertWeighing({QStringLiteral("Done"), QStringLiteral("completed"), QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(9, 0)),
                    900.0, 100.0});
    insertWeighing({QStringLiteral("Wait"), QStringLiteral("pending"), QDateTime(day, QTime(10, 0)), std::nullopt, 900.0});
    // Wraps the repository already wired in `sl`, so the listings released are real reads of the
    // two rows above.
    const auto held = std::make_shared<HeldListings>(repository());
    const auto cubit = cubitOn(held);
    int published = 0;
    QObject::connect(cubit.get(), &CubitBase::stateChanged, [&] { ++published; });

    // The task is not waited for: its listing is held, so blocking here would keep the test from
    // ever reaching the release below.
    cubit->loadWeighings();
    ASSERT_EVENTUALLY(held->gates.size() == 1, timeout);
    held->release(0);
    ASSERT_EVENTUALLY(cubit->is<WeighingsListSuccess>(), timeout);

    const WeighingsFilter completed{std::nullopt, std::nullopt, std::nullopt, std::nullopt, WeighingStatus::completed};
    const WeighingsFilter inProgress{std::nullopt, std::nullopt, std::nullopt, std::nullopt, WeighingStatus::inProgress};
    for (const bool laterAnswersFirst : {true, false}) {
        SCOPED_TRACE(laterAnswersFirst ? "later answers first" : "earlier answers first");
        // Gates pile up, so the next index is the current size. The first round uses 1 and 2 for
        // the two filters and 3 for the closing one; the second round uses 4, 5 and 6.
        const int earlier = int(held->gates.size());
        const int later = earlier + 1;
        cubit->applyFilter(inProgress);
        cubit->applyFilter(completed);
        // Both listings must have been asked before either is released, otherwise there would be
        // no order to swap.
        ASSERT_EVENTUALLY(held->gates.size() == later + 1, timeout);
        // Counted before the releases, so that the two answers together can be seen to add one
        // state and not two.
        const int before = published;
        held->release(laterAnswersFirst ? later : earlier);
        held->release(laterAnswersFirst ? earlier : later);
        ASSERT_EVENTUALLY(published == before + 1, timeout);
        // Each of the two filters lists exactly one row, so the count cannot tell them apart; the
        // filter carried by the state does.
        EXPECT_EQ(cubit->as<WeighingsListSuccess>()->filter, completed);
        EXPECT_EQ(cubit->as<WeighingsListSuccess>()->listedCount, 1);
        // The database worker answers in order, so the earlier listing has come back and been
        // dropped before a third one is published.
        cubit->applyFilter(WeighingsFilter{});
        ASSERT_EVENTUALLY(held->gates.size() == later + 2, timeout);
        held->release(later + 1);
        ASSERT_EVENTUALLY(cubit->as<WeighingsListSuccess>()->filter == WeighingsFilter{}, timeout);
        // One state for the completed filter and one for the empty filter; a late state for the
        // in-progress filter would make it three.
        EXPECT_EQ(published, before + 2);
    }
    const auto *success = cubit->as<WeighingsListSuccess>();
    ASSERT_TRUE(success);
    EXPECT_EQ(success->filter, WeighingsFilter{});
    EXPECT_EQ(success->listedCount, 2);
}

// Applying the same filter twice still publishes twice: the count goes 2 after loading, 4 after
// two equal filters and 5 after clearing. Applying a filter therefore adds one state, without a
// loading state in between.
TEST_F(WeighingsListCubitTest, EveryStateIsNewAndClearFiltersListsEverything)
{
    insertWeighing({QStringLiteral("Done"), QStringLiteral("completed"), QDateTime(day, QTime(8, 0)), QDateTime(day, QTime(9, 0)),
                    900.0, 100.0});
    const auto cubit = sl.get<WeighingsListCubit>();
    int published = 0;
    QObject::connect(cubit.get(), &CubitBase::stateChanged, [&] { ++published; });
    blockingWait(cubit->loadWeighings());
    EXPECT_EQ(published, 2); // Loading, Success
    // No row is cancelled, so the filtered list is empty and still a success, not a failure.
    const WeighingsFilter cancelled{std::nullopt, std::nullopt, std::nullopt, std::nullopt, WeighingStatus::cancelled};
    blockingWait(cubit->applyFilter(cancelled));
    blockingWait(cubit->applyFilter(cancelled));
    EXPECT_EQ(published, 4);
    EXPECT_EQ(cubit->as<WeighingsListSuccess>()->listedCount, 0);
    blockingWait(cubit->clearFilters());
    EXPECT_EQ(published, 5);
    EXPECT_EQ(cubit->as<WeighingsListSuccess>()->filter, WeighingsFilter{});
    EXPECT_EQ(cubit->as<WeighingsListSuccess>()->listedCount, 1);
}

TEST_F(WeighingsListCubitTest, AFileThatIsNotADatabaseIsAFailure)
{
    // The unreadable content is put at the path the fixture's database uses, before the test makes
    // any read or insertion.
    ASSERT_TRUE(writeNotADatabaseFile(filePath()));
    const auto cubit = sl.get<WeighingsListCubit>();
    blockingWait(cubit->loadWeighings());
    // as gives null when the current state is of another type, so the assertion also proves that a
    // failure was published.
    const auto *failed = cubit->as<WeighingsListFailure>();
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->failure.message().isEmpty());
}
