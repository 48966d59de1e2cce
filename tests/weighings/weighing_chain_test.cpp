/*
 * Runs weighings through the cubits and use cases wired by the container, over a database file in
 * a temporary directory and without any form. One cubit creates a first weighing, another lists
 * the pending ones and a third completes them; the rows are then read back to check what was
 * stored. Rows with other statuses or without a first weight are inserted straight into the
 * database. The service locator is shared between tests, so it is reset before each one registers
 * its own database and wires the feature, and again afterwards. The net weight arithmetic is also
 * tested alone.
 */
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/weighings/domain/entities/net_weights.h"
#include "features/weighings/domain/usecases/get_all_weighings_use_case.h"
#include "features/weighings/presentation/cubits/complete_weighing_cubit.h"
#include "features/weighings/presentation/cubits/create_weighing_cubit.h"
#include "features/weighings/presentation/cubits/get_pending_weighings_cubit.h"


#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// In milliseconds, and an upper bound only: the waits return as soon as their condition holds.
constexpr int timeout = 10000;

class WeighingChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sl.reset();
        // Registered after the reset, which would drop it, and before the wiring, so that the
        // database is there whenever the feature asks for it.
        sl.registerInstance<AppDatabase>(database);
        wiring::_initWeighingsFeature();
    }
    void TearDown() override { sl.reset(); }

    // Records a first weighing through the form's state holder; its code.
    QString createFirst(double weight1, std::optional<double> refraction = std::nullopt, std::optional<qint64> farmerId = std::nullopt)
    {
        auto cubit = sl.get<CreateWeighingCubit>();
        FirstWeighingInput input;
        input.weight1 = weight1;
        input.refraction = refraction;
        input.farmerId = farmerId;
        input.origin = QStringLiteral("Daloa « Lobia »");
        cubit->createFirstWeighing(input);
        // This waits for loading to end, so the cubit must already be loading when
        // createFirstWeighing() returns; otherwise the wait would pass at once. A failure ends it
        // too, hence the check for success below and the empty code returned without one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cubit->is<CreateWeighingLoading>(); }, timeout));
        const auto *success = cubit->as<CreateWeighingSuccess>();
        EXPECT_NE(success, nullptr);
        return success ? success->weighingCode : QString();
    }

    QList<WeighingEntity> all() { return QCoro::waitFor(sl.get<GetAllWeighingsUseCase>()->call()).value(); }

    QList<WeighingEntity> pending()
    {
        auto cubit = sl.get<GetPendingWeighingsCubit>();
        cubit->call();
        // Waiting for either final state, rather than for the end of loading, keeps an initial
        // state from ending the wait too early.
        EXPECT_TRUE(QTest::qWaitFor([&] { return cubit->is<GetPendingWeighingsSuccess>() || cubit->is<GetPendingWeighingsFailure>(); }, timeout));
        const auto *success = cubit->as<GetPendingWeighingsSuccess>();
        return success ? success->weighings : QList<WeighingEntity>();
    }

    // Completes the weighing and returns what the holder published.
    CompleteWeighingState complete(const WeighingEntity &weighing, double secondWeight)
    {
        auto cubit = sl.get<CompleteWeighingCubit>();
        // The refraction is passed beside the entity, and here it is the entity's own.
        cubit->completeWeighing(weighing.refraction, weighing, secondWeight);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cubit->is<CompleteWeighingSuccess>() || cubit->is<CompleteWeighingFailure>(); }, timeout));
        // Returned by value, so the result stays usable after the local cubit handle is gone.
        return cubit->state();
    }

    // Writes the row without going through the cubits, so a test can choose a status text, a code
    // or a missing first weight freely. The new row's id is returned.
    qint64 insertRaw(const QString &code, const QString &status, std::optional<double> weight1)
    {
        WeighingsCompanion row;
        row.weighingCode = code;
        row.status = status;
        row.weight1 = weight1;
        return QCoro::waitFor(database->insertWeighing(row));
    }

    // The date part of a weighing code, as in 20261215-0001.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

    // Declared before the database, whose initializer needs its path. Members are destroyed in
    // reverse order, so the fixture lets go of the database before the directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
};

} // namespace

TEST_F(WeighingChainTest, CodesCountTheDaysWeighingsOfEveryStatusFromOne)
{
    // A row from another day, numbered 0007, must not influence today's numbering, which starts at
    // 0001.
    insertRaw(QStringLiteral("20200101-0007"), QStringLiteral("completed"), 10.0);
    EXPECT_EQ(createFirst(1250.5), today() + QStringLiteral("-0001"));
    EXPECT_EQ(createFirst(900.0), today() + QStringLiteral("-0002"));
    // Completes the 900 kg weighing. If only rows in progress were counted, the next code would be
    // 0002 again; the expected 0003 shows that completed ones count too.
    ASSERT_TRUE(std::holds_alternative<CompleteWeighingSuccess>(complete(all().last(), 300.0)));
    EXPECT_EQ(createFirst(700.0), today() + QStringLiteral("-0003"));
}

TEST_F(WeighingChainTest, FirstWeighingIsStoredInProgressMovingInWithItsInput)
{
    createFirst(1250.5, 5.0);
    const WeighingEntity stored = all().first();
    EXPECT_EQ(stored.weight1, 1250.5);
    EXPECT_EQ(stored.refraction, 5.0);
    EXPECT_EQ(stored.status, WeighingStatus::inProgress);
    // The input sets neither the movement nor the sync status, so both values are supplied on the
    // way to the row.
    EXPECT_EQ(stored.movement, QStringLiteral("Entree"));
    EXPECT_EQ(stored.origin, QStringLiteral("Daloa « Lobia »"));
    EXPECT_EQ(stored.syncStatus, QStringLiteral("pending"));
    EXPECT_TRUE(stored.weighingDate1.has_value());
    EXPECT_FALSE(stored.weight2.has_value());
    EXPECT_FALSE(stored.farmerName.has_value()) << "no producer chosen: no name";
}

TEST_F(WeighingChainTest, StatusTextsReadAsTheirValueAndAnythingElseAsInProgress)
{
    // The stored text for a weighing in progress is "in_progress". "pending" is therefore an
    // unknown text here and falls back to the in-progress status, as B does.
    insertRaw(QStringLiteral("A"), QStringLiteral("pending"), 1.0);
    insertRaw(QStringLiteral("B"), QString(), 1.0);
    insertRaw(QStringLiteral("C"), QStringLiteral("completed"), 1.0);
    insertRaw(QStringLiteral("D"), QStringLiteral("cancelled"), 1.0);
    QList<WeighingStatus> statuses;
    for (const WeighingEntity &weighing : all()) {
        statuses.append(weighing.status);
    }
    // The comparison depends on position, so all() must return the rows in the order they were
    // inserted.
    EXPECT_EQ(statuses, (QList<WeighingStatus>{WeighingStatus::inProgress, WeighingStatus::inProgress, WeighingStatus::completed,
                                               WeighingStatus::cancelled}));
}

TEST_F(WeighingChainTest, PendingListHoldsInProgressRowsWithAFirstWeightInCreationOrder)
{
    // Only A and E meet both conditions: B has no first weight and C is completed. D would read as
    // in progress once loaded, yet it is left out, so the list goes by the stored text and not by
    // the status it is read as.
    insertRaw(QStringLiteral("A"), QStringLiteral("in_progress"), 100.0);
    insertRaw(QStringLiteral("B"), QStringLiteral("in_progress"), std::nullopt);
    insertRaw(QStringLiteral("C"), QStringLiteral("completed"), 100.0);
    insertRaw(QStringLiteral("D"), QStringLiteral("pending"), 100.0);
    insertRaw(QStringLiteral("E"), QStringLiteral("in_progress"), 200.0);
    QStringList codes;
    for (const WeighingEntity &weighing : pending()) {
        codes.append(weighing.weighingCode);
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("A"), QStringLiteral("E")}));
    EXPECT_EQ(all().size(), 5) << "the row without a first weight still counts elsewhere";
}

TEST(NetWeights, HeavierWeighingIsTheGrossAndRefractionAboveZeroIsApplied)
{
    struct Case {
        double weight1;
        double weight2;
        std::optional<double> refraction;
        double net;
        std::optional<double> refracted;
    };
    // Refraction is a percentage taken off the net weight: 5% of 840 is 42, which leaves 798.
    // Swapping the two weights changes nothing. Equal weights give a refracted weight of 0, which
    // differs from having none, the result when the refraction is absent or 0.
    const Case cases[] = {
        {1250.5, 410.5, std::nullopt, 840.0, std::nullopt},
        {1250.5, 410.5, 5.0, 840.0, 798.0},
        {410.5, 1250.5, 5.0, 840.0, 798.0},
        {500.0, 500.0, 5.0, 0.0, 0.0},
        {1250.5, 410.5, 0.0, 840.0, std::nullopt},
    };
    for (const Case &c : cases) {
        const NetWeights weights = NetWeights::of(c.weight1, c.weight2, c.refraction);
        EXPECT_DOUBLE_EQ(weights.netWeight, c.net) << c.weight1 << " " << c.weight2;
        // Fatal, because the dereference below is valid only if both sides agree on whether there
        // is a refracted weight.
        ASSERT_EQ(weights.refractedWeight.has_value(), c.refracted.has_value()) << c.weight1 << " " << c.weight2;
        if (c.refracted) {
            EXPECT_DOUBLE_EQ(*weights.refractedWeight, *c.refracted);
        }
    }
}

TEST_F(WeighingChainTest, CompletionStoresTheSecondWeightNetAndRefractedWeights)
{
    createFirst(1250.5, 5.0);
    const CompleteWeighingState published = complete(pending().first(), 410.5);
    ASSERT_TRUE(std::holds_alternative<CompleteWeighingSuccess>(published));
    // The last member is empty because this weighing was created with neither a product nor a
    // price.
    EXPECT_EQ(std::get<CompleteWeighingSuccess>(published), (CompleteWeighingSuccess{840.0, 798.0, std::nullopt}));

    const WeighingEntity stored = all().first();
    EXPECT_EQ(stored.weight2, 410.5);
    EXPECT_EQ(stored.netWeight, 840.0);
    EXPECT_EQ(stored.refractedWeight, 798.0);
    EXPECT_EQ(stored.status, WeighingStatus::completed);
    EXPECT_TRUE(stored.weighingDate2.has_value());
    EXPECT_TRUE(stored.updatedAt.has_value());
    EXPECT_TRUE(pending().isEmpty());
}

TEST_F(WeighingChainTest, ASecondCompletionIsRefusedAndLeavesTheFirstWeightsAsTheyWere)
{
    createFirst(1250.5);
    // This copy predates the completion and still says in progress. Passing it again shows that
    // the refusal depends on the stored row, not on the status the caller holds.
    const WeighingEntity opened = pending().first();
    ASSERT_TRUE(std::holds_alternative<CompleteWeighingSuccess>(complete(opened, 410.5)));
    const CompleteWeighingState again = complete(opened, 100.0);
    ASSERT_TRUE(std::holds_alternative<CompleteWeighingFailure>(again));
    EXPECT_EQ(std::get<CompleteWeighingFailure>(again).failure.message(), QStringLiteral("Pesee deja terminee ou annulee"));
    // Had the second attempt been written, these would read 100 and 1150.5.
    EXPECT_EQ(all().first().weight2, 410.5);
    EXPECT_EQ(all().first().netWeight, 840.0);
}

TEST_F(WeighingChainTest, CompletingARecordWithoutIdFailsWith400)
{
    // A default entity has no id. Both weights are supplied, so the missing id is what the failure
    // reports.
    WeighingEntity withoutId;
    withoutId.weight1 = 100.0;
    const CompleteWeighingState published = complete(withoutId, 50.0);
    ASSERT_TRUE(std::holds_alternative<CompleteWeighingFailure>(published));
    // The comparison covers the message and the code together, wrapped in the general failure type
    // that the state carries.
    EXPECT_EQ(std::get<CompleteWeighingFailure>(published).failure,
              Failure(LocalStorageFailure(QStringLiteral("Weighing ID is required for update"), 400)));
}

TEST_F(WeighingChainTest, NamesComeWithTheRowsAndAVanishedProducerReadsEmpty)
{
    FarmersCompanion farmer;
    farmer.name = QStringLiteral("Awa \"la grande\" Koné");
    const qint64 kept = QCoro::waitFor(database->insertFarmer(farmer));
    // The same companion is reused with another name, which inserts a second farmer and leaves the
    // first as it was.
    farmer.name = QStringLiteral("Parti");
    const qint64 gone = QCoro::waitFor(database->insertFarmer(farmer));
    createFirst(100.0, std::nullopt, kept);
    createFirst(200.0, std::nullopt, gone);
    // Deleted only after the weighing was recorded, so that the row refers to a farmer who no
    // longer exists.
    QCoro::waitFor(database->deleteFarmer(gone));

    const QList<WeighingEntity> weighings = all();
    ASSERT_EQ(weighings.size(), 2);
    EXPECT_EQ(weighings[0].farmerName, QStringLiteral("Awa \"la grande\" Koné"));
    // The name is present but empty, unlike a weighing recorded without a producer, whose name has
    // no value at all. The id below stays on the row, which lets the two cases be told apart.
    EXPECT_EQ(weighings[1].farmerName, QString());
    EXPECT_EQ(weighings[1].farmerId, gone);
}
