/*
 * Checks what HomeCubit publishes after reading a real database file: the day's figures, the
 * pending and recent lists, the company record and the sequence of states. Rows are written
 * through the fixture first, then a cubit is loaded and the fields of its HomeSuccess are
 * compared, so the data must be in place before loadedCubit() runs. RawDatabaseFile reaches the
 * same file from outside AppDatabase, to delete rows, take a table away or hold a lock. After such
 * a change the data is loaded again before the next comparison.
 */
#include "home_fixture.h"

#include "core/dependencies/service_locator.h"

#include "../database/raw_database_file.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

namespace {

using HomeCubitTest = HomeFixture;

// Reducing the entities to their codes lets one comparison check both which weighings are listed
// and in what order.
QStringList codes(const QList<WeighingEntity> &weighings)
{
    QStringList list;
    for (const WeighingEntity &weighing : weighings) {
        list << weighing.weighingCode;
    }
    return list;
}

} // namespace

TEST_F(HomeCubitTest, withNoWeighingEveryFigureIsZeroAndBothListsAreEmpty)
{
    const auto cubit = loadedCubit();
    // Comparing with a default HomeSuccess covers the whole state at once, so a field that is not
    // at its default fails here too.
    EXPECT_EQ(success(*cubit), HomeSuccess{});
}

TEST_F(HomeCubitTest, addsTheNetWeightsOfTheWeighingsCompletedToday)
{
    insertWeighing({QStringLiteral("A"), QStringLiteral("completed"), today0800, 1000.0, today0800.addSecs(600), 100.0});
    // The stored net weights are what gets added, 100.0 + 250.4 = 350.4; the first weights of
    // 1000.0 play no part.
    insertWeighing({QStringLiteral("B"), QStringLiteral("completed"), today0800, 1000.0, today0800.addSecs(1200), 250.4});
    const auto cubit = loadedCubit();
    EXPECT_EQ(success(*cubit).todayCount, 2);
    EXPECT_DOUBLE_EQ(success(*cubit).todayNetWeight, 350.4);
}

TEST_F(HomeCubitTest, aWeighingCompletedYesterdayAt2359IsRecentButNotToday)
{
    const QDateTime yesterday2359(monday.date().addDays(-1), QTime(23, 59));
    insertWeighing({QStringLiteral("HIER"), QStringLiteral("completed"), yesterday2359.addSecs(-3600), 1000.0, yesterday2359, 500.0});
    // First weighed yesterday but completed at 00:00 today: the second date decides the day, and
    // midnight itself belongs to the new one.
    insertWeighing({QStringLiteral("MINUIT"), QStringLiteral("completed"), yesterday2359, 1000.0, QDateTime(monday.date(), QTime(0, 0)), 10.0});
    // Completed on the 15th, after the clock's date, and still counted: the day has a lower bound
    // but no upper one. The total is therefore 10.0 + 1.0 = 11.0.
    insertWeighing({QStringLiteral("DEMAIN"), QStringLiteral("completed"), today0800, 1000.0, monday.addDays(1), 1.0});
    const auto cubit = loadedCubit();
    EXPECT_EQ(success(*cubit).todayCount, 2) << "midnight today and a later date count, yesterday 23:59 does not";
    EXPECT_DOUBLE_EQ(success(*cubit).todayNetWeight, 11.0);
    EXPECT_EQ(codes(success(*cubit).recentWeighings), (QStringList{"DEMAIN", "MINUIT", "HIER"}));
}

TEST_F(HomeCubitTest, countsDistinctProductNamesAmongTodaysWeighingsOnly)
{
    const qint64 cacao = insertProduct(QStringLiteral("Cacao"));
    const qint64 cacaoLower = insertProduct(QStringLiteral("cacao"));
    const qint64 coffee = insertProduct(QStringLiteral("Café"));
    const QDateTime done = today0800.addSecs(900);
    insertWeighing({QStringLiteral("1"), QStringLiteral("completed"), today0800, 1000.0, done, 1.0, std::nullopt, cacao});
    insertWeighing({QStringLiteral("2"), QStringLiteral("completed"), today0800, 1000.0, done, 1.0, std::nullopt, cacao});
    insertWeighing({QStringLiteral("3"), QStringLiteral("completed"), today0800, 1000.0, done, 1.0, std::nullopt, cacaoLower});
    insertWeighing({QStringLiteral("4"), QStringLiteral("completed"), today0800, 1000.0, done, std::nullopt});
    // No product inserted here has the id 999, so this weighing adds to the count and the weight
    // but brings no product name.
    insertWeighing({QStringLiteral("5"), QStringLiteral("completed"), today0800, 1000.0, done, 1.0, std::nullopt, 999});
    // Café appears on two rows, and each is left out for its own reason: this one was completed
    // two days ago, the next one is still in progress.
    insertWeighing({QStringLiteral("6"), QStringLiteral("completed"), today0800, 1000.0, done.addDays(-2), 1.0, std::nullopt, coffee});
    insertWeighing({QStringLiteral("7"), QStringLiteral("in_progress"), today0800, 1000.0, std::nullopt, std::nullopt, std::nullopt, coffee});
    const auto cubit = loadedCubit();
    EXPECT_EQ(success(*cubit).todayCount, 5) << "without a product, or with a vanished one, still counts";
    // Weighings 1, 2, 3 and 5 bring 1.0 each and weighing 4 has no net weight, hence 4.0 for five
    // weighings.
    EXPECT_DOUBLE_EQ(success(*cubit).todayNetWeight, 4.0) << "a missing net weight counts 0";
    EXPECT_EQ(success(*cubit).todayProductCount, 2) << "\"Cacao\" and \"cacao\" differ; Café was not bought today";
}

TEST_F(HomeCubitTest, listsTheFirstFiveWeighingsInProgressLatestFirstWeighingFirstAndCountsThemAll)
{
    // P-1 is weighed at 08:00 and P-7 at 08:06, so latest first keeps P-7 to P-3 and pushes P-2
    // and P-1 off the list.
    insertPending(7, today0800);
    insertWeighing({QStringLiteral("SANS-DATE"), QStringLiteral("in_progress"), std::nullopt});
    insertWeighing({QStringLiteral("PENDING"), QStringLiteral("pending"), today0800.addSecs(-60)});
    insertWeighing({QStringLiteral("VIDE"), QStringLiteral(""), today0800.addSecs(-120), std::nullopt});
    // The trailing space makes this a different status from "completed". An unknown or empty
    // status counts as pending, so such a weighing stays in view.
    insertWeighing({QStringLiteral("INCONNU"), QStringLiteral("completed "), today0800.addSecs(-60)});
    // This row and the next are dated 09:00, later than the pending ones, so either would head the
    // list if its status did not exclude it.
    insertWeighing({QStringLiteral("ANNULEE"), QStringLiteral("cancelled"), today0800.addSecs(3600)});
    insertWeighing({QStringLiteral("TERMINEE"), QStringLiteral("completed"), today0800.addSecs(3600), 1000.0, today0800.addSecs(4000)});
    auto cubit = loadedCubit();
    EXPECT_EQ(codes(success(*cubit).pendingWeighings), (QStringList{"P-7", "P-6", "P-5", "P-4", "P-3"}));
    // The count is not cut at five: seven P rows plus SANS-DATE, PENDING, VIDE and INCONNU make
    // 11.
    EXPECT_EQ(success(*cubit).pendingCount, 11);

    // Equal dates keep the order of the rows; without a date comes last.
    RawDatabaseFile(filePath()).execute(QStringLiteral("DELETE FROM weighings WHERE weighing_code LIKE 'P-%'"));
    cubit = loadedCubit();
    // PENDING and INCONNU share 07:59 and PENDING was inserted first; VIDE follows at 07:58.
    EXPECT_EQ(codes(success(*cubit).pendingWeighings), (QStringList{"PENDING", "INCONNU", "VIDE", "SANS-DATE"}));
    EXPECT_EQ(success(*cubit).pendingCount, 4);
}

TEST_F(HomeCubitTest, keepsTheFiveLatestCompletedWeighingsThoseWithoutADateLast)
{
    // Inserted first and first weighed today, yet expected last: neither the row order nor the
    // first date makes up for a missing completion date.
    insertWeighing({QStringLiteral("SANS-DATE"), QStringLiteral("completed"), today0800, 1000.0, std::nullopt, 5.0});
    for (int day = 1; day <= 5; ++day) {
        insertWeighing({QStringLiteral("J-%1").arg(day), QStringLiteral("completed"), today0800.addDays(-day), 1000.0,
                        today0800.addDays(-day), 5.0});
    }
    insertWeighing({QStringLiteral("ANNULEE"), QStringLiteral("cancelled"), today0800, 1000.0, today0800, 5.0});
    auto cubit = loadedCubit();
    // The five dated weighings fill the list, so SANS-DATE appears below only after two of them
    // are deleted.
    EXPECT_EQ(codes(success(*cubit).recentWeighings), (QStringList{"J-1", "J-2", "J-3", "J-4", "J-5"}));

    RawDatabaseFile(filePath()).execute(QStringLiteral("DELETE FROM weighings WHERE weighing_code IN ('J-4', 'J-5')"));
    cubit = loadedCubit();
    EXPECT_EQ(codes(success(*cubit).recentWeighings), (QStringList{"J-1", "J-2", "J-3", "SANS-DATE"}));
}

TEST_F(HomeCubitTest, carriesTheCompanyRecordAndIgnoresAFailureToReadIt)
{
    saveCompanyName(QStringLiteral("Coop Daloa"));
    auto cubit = loadedCubit();
    ASSERT_TRUE(success(*cubit).companySettings.has_value());
    EXPECT_EQ(success(*cubit).companySettings->name, QStringLiteral("Coop Daloa"));

    RawDatabaseFile(filePath()).execute(QStringLiteral("DROP TABLE company_settings"));
    // A pending row added after the table is dropped shows that the weighings are still read when
    // the company record cannot be.
    insertPending(1, today0800);
    cubit = loadedCubit();
    EXPECT_EQ(success(*cubit).companySettings, std::nullopt);
    EXPECT_EQ(success(*cubit).pendingWeighings.size(), 1);
}

TEST_F(HomeCubitTest, aFailureToReadTheWeighingsIsPublishedAndALaterLoadStartsAgain)
{
    RawDatabaseFile raw(filePath());
    raw.execute(QStringLiteral("ALTER TABLE weighings RENAME TO weighings_away"));
    auto cubit = sl.get<HomeCubit>();
    QCoro::waitFor(cubit->loadHomeData());
    ASSERT_TRUE(cubit->is<HomeFailure>());
    EXPECT_TRUE(cubit->as<HomeFailure>()->failure.message().contains(QStringLiteral("weighings")))
        << cubit->as<HomeFailure>()->failure.message().toStdString();

    raw.execute(QStringLiteral("ALTER TABLE weighings_away RENAME TO weighings"));
    // The same cubit is loaded again, so a failure must not be a final state.
    QCoro::waitFor(cubit->loadHomeData());
    EXPECT_TRUE(cubit->is<HomeSuccess>());
}

TEST_F(HomeCubitTest, publishesEveryStateEvenOneEqualToThePrevious)
{
    auto cubit = sl.get<HomeCubit>();
    EXPECT_TRUE(cubit->is<HomeInitial>());
    // The spy is attached after HomeInitial was checked, so it counts just what the two loads
    // publish. The data does not change between them, which makes the second Success equal to the
    // first.
    QSignalSpy published(cubit.get(), &CubitBase::stateChanged);
    QCoro::waitFor(cubit->loadHomeData());
    QCoro::waitFor(cubit->loadHomeData());
    EXPECT_EQ(published.count(), 4) << "Loading, Success, Loading, Success";
}

TEST_F(HomeCubitTest, publishesNothingOnceClosed)
{
    auto cubit = sl.get<HomeCubit>();
    QSignalSpy published(cubit.get(), &CubitBase::stateChanged);
    // The file stays locked until the holder is closed: the readings cannot end before, however
    // fast the database's thread runs.
    RawDatabaseFile raw(filePath());
    raw.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    // The call runs up to its first suspension before returning, so Loading is already published
    // when close() follows.
    auto load = cubit->loadHomeData();
    cubit->close();
    // The lock must be released before the wait below, because the readings need the file to
    // finish.
    raw.execute(QStringLiteral("COMMIT"));
    // Waiting for the load to end gives a late state the chance to be published, and so counted,
    // before the check.
    QCoro::waitFor(std::move(load));
    EXPECT_EQ(published.count(), 1) << "only the Loading published before closing";
}
