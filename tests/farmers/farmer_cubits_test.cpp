/*
 * Tests the farmer state holders as the service locator wires them, on a database file of their
 * own. Each test resets the locator, registers the database and runs the feature wiring, then asks
 * the locator for holders and calls them. States are observed through the stateChanged signal,
 * from the loading state to the success or error that ends a run. The last test closes or destroys
 * a holder while its run is still under way.
 */
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/farmers/domain/usecases/get_farmers_use_case.h"
#include "features/farmers/domain/usecases/search_farmers_use_case.h"
#include "features/farmers/presentation/cubits/create_farmer_cubit.h"
#include "features/farmers/presentation/cubits/delete_farmer_cubit.h"
#include "features/farmers/presentation/cubits/get_farmers_cubit.h"
#include "features/farmers/presentation/cubits/update_farmer_cubit.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records every state a holder publishes.
template<typename Holder>
class StateRecorder {
public:
    // The state is read inside the signal handler, so the list keeps the sequence and not just the
    // final state. The holder is the connection's context, which ends it when the holder is
    // destroyed. The handler writes into this recorder, which must therefore outlive any
    // publishing by the holder.
    explicit StateRecorder(Holder &holder)
    {
        QObject::connect(&holder, &CubitBase::stateChanged, &holder, [this, &holder] { states.append(holder.state()); });
    }
    // decay_t strips reference and const from the type state() returns, so the list stores copies
    // that later states cannot change.
    QList<std::decay_t<decltype(std::declval<Holder>().state())>> states;
};

class FarmerCubitsTest : public ::testing::Test {
protected:
    // The locator outlives a single test, so it is emptied first. The database is registered
    // before the wiring so that the farmers chain is built on this test's file.
    void SetUp() override
    {
        sl.reset();
        sl.registerInstance<AppDatabase>(database);
        wiring::_initFarmersFeature();
    }
    void TearDown() override { sl.reset(); }

    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
};

FarmerEntity named(const QString &name)
{
    FarmerEntity farmer;
    farmer.name = name;
    return farmer;
}

} // namespace

TEST_F(FarmerCubitsTest, WiringSharesTheChainAndMakesNewStateHolders)
{
    // Use cases are shared, so two requests give the same instance. State holders are new on each
    // request, so two users of one kind do not see each other's states.
    EXPECT_EQ(sl.get<GetFarmersUseCase>(), sl.get<GetFarmersUseCase>());
    EXPECT_TRUE(sl.isRegistered<SearchFarmersUseCase>());
    EXPECT_NE(sl.get<GetFarmersCubit>(), sl.get<GetFarmersCubit>());
    EXPECT_NE(sl.get<DeleteFarmerCubit>(), sl.get<DeleteFarmerCubit>());
}

TEST_F(FarmerCubitsTest, EachRunPublishesLoadingThenItsOutcome)
{
    auto create = sl.get<CreateFarmerCubit>();
    auto get = sl.get<GetFarmersCubit>();
    // Attached before the first call, the recorders miss nothing of a run; the initial state is
    // never signalled and so is checked separately.
    StateRecorder createStates(*create);
    StateRecorder getStates(*get);
    EXPECT_TRUE(create->is<CreateFarmerInitial>());

    QCoro::waitFor(create->call(named(QStringLiteral("Awa"))));
    QCoro::waitFor(create->call(named(QStringLiteral("Kouadio"))));
    // A second run on the same holder passes through loading again instead of staying on the
    // earlier success.
    EXPECT_EQ(createStates.states, (QList<CreateFarmerState>{CreateFarmerLoading{}, CreateFarmerSuccess{}, CreateFarmerLoading{},
                                                              CreateFarmerSuccess{}}));

    QCoro::waitFor(get->call());
    ASSERT_EQ(getStates.states.size(), 2);
    EXPECT_EQ(getStates.states.first(), GetFarmersState(GetFarmersLoading{}));
    const auto *success = std::get_if<GetFarmersSuccess>(&getStates.states.last());
    ASSERT_NE(success, nullptr);
    ASSERT_EQ(success->farmers.size(), 2);
    EXPECT_EQ(success->farmers.last().name, QStringLiteral("Kouadio"));
}

TEST_F(FarmerCubitsTest, FailuresAreCarriedByTheErrorStates)
{
    auto update = sl.get<UpdateFarmerCubit>();
    auto remove = sl.get<DeleteFarmerCubit>();
    // The farmer has no id, which gives 400, and id 42 does not exist in the empty database, which
    // gives 404.
    QCoro::waitFor(update->call(named(QStringLiteral("Awa"))));
    QCoro::waitFor(remove->call(42));
    EXPECT_EQ(update->state(), UpdateFarmerState(UpdateFarmerFailed{LocalStorageFailure(QStringLiteral("Farmer ID is required for update"), 400)}));
    EXPECT_EQ(remove->state(), DeleteFarmerState(DeleteFarmerFailed{LocalStorageFailure(QStringLiteral("Farmer not found"), 404)}));
}

TEST_F(FarmerCubitsTest, ClosedOrDestroyedHolderPublishesNothingWhenItsRunEnds)
{
    auto get = sl.get<GetFarmersCubit>();
    QSignalSpy published(get.get(), &CubitBase::stateChanged);
    auto running = get->call();
    // The run starts at the call, before anything waits for it: loading is already published here.
    EXPECT_EQ(published.count(), 1);
    get->close();
    QCoro::waitFor(std::move(running));
    EXPECT_EQ(published.count(), 1);
    // Closing freezes the holder: the run ends, but its result is dropped and the last state stays
    // loading.
    EXPECT_TRUE(get->is<GetFarmersLoading>());

    auto create = sl.get<CreateFarmerCubit>();
    auto pending = create->call(named(QStringLiteral("Awa")));
    // Destroys the holder in the middle of its run. The run must still finish without it, and the
    // row count below shows that the farmer was stored.
    create.reset();
    QCoro::waitFor(std::move(pending));
    EXPECT_EQ(QCoro::waitFor(database->getAllFarmers()).size(), 1);
}
