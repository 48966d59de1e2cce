/*
 * Runs create, list, update and delete through the repository, the local data source and a SQLite
 * file in a temporary directory, then compares what the caller gets with the raw rows. The
 * repository and the row helper share one AppDatabase, so a test can write through one layer and
 * check through another. Errors are provoked with a missing id or a garbage file and are expected
 * to come out of the repository as InternalFailure. The last test builds the state holders through
 * the service locator instead, which has to be reset around it because it outlives the test.
 */
#include "core/database/app_database.h"
#include "core/errors/local_storage_exception.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/weighing_containers/data/datasources/weighing_container_local_data_source.h"
#include "features/weighing_containers/data/repositories/weighing_container_repository.h"
#include "features/weighing_containers/presentation/cubits/create_weighing_container_cubit.h"
#include "features/weighing_containers/presentation/cubits/get_weighing_containers_cubit.h"

#include "support/blocking_wait.h"
#include "support/not_a_database_file.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

WeighingContainerEntity newContainer(const QString &name, double tare = 0.0, std::optional<QString> description = std::nullopt)
{
    WeighingContainerEntity container;
    container.name = name;
    container.tareWeight = tare;
    container.description = std::move(description);
    return container;
}

class WeighingContainerChainTest : public ::testing::Test {
protected:
    // This helper and create() take value() without looking at failure(), so they are for calls
    // that are expected to succeed.
    QList<WeighingContainerEntity> containers() { return QCoro::waitFor(repository.getWeighingContainers()).value(); }
    WeighingContainerEntity create(const WeighingContainerEntity &container)
    {
        return QCoro::waitFor(repository.createWeighingContainer(container)).value();
    }
    // Reads the raw row below the entity mapping by scanning the whole table for the id. A missing
    // id is reported without stopping the test, because gtest's fatal macros cannot be used in a
    // function that returns a value; the caller then goes on with a default row.
    WeighingContainer row(qint64 id)
    {
        for (const WeighingContainer &stored : QCoro::waitFor(database->getAllWeighingContainers())) {
            if (stored.id == id) {
                return stored;
            }
        }
        ADD_FAILURE() << "no row " << id;
        return {};
    }

    // Each member needs the one above it: the path comes from dir, the store takes the database,
    // the repository takes the store. Destruction runs the other way round, so the fixture lets go
    // of the database before the directory is removed.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
    std::shared_ptr<WeighingContainerLocalDataSource> store = std::make_shared<WeighingContainerLocalDataSource>(database);
    WeighingContainerRepository repository{store};
};

} // namespace

TEST_F(WeighingContainerChainTest, CreateReturnsTheGivenRecordWithTheIdTheRowGot)
{
    WeighingContainerEntity given = newContainer(QStringLiteral("Sac 50 kg"), 0.45, QStringLiteral("Jute"));
    // Inactive and already synced: both values have to reach the row as given.
    given.isActive = false;
    given.syncStatus = QStringLiteral("synced");
    const WeighingContainerEntity created = create(given);

    ASSERT_TRUE(created.id.has_value());
    // The returned record may differ from the given one in nothing but its id.
    EXPECT_EQ(created, given.withId(created.id));
    const WeighingContainer stored = row(*created.id);
    EXPECT_EQ(stored.name, QStringLiteral("Sac 50 kg"));
    EXPECT_EQ(stored.description, std::optional<QString>(QStringLiteral("Jute")));
    EXPECT_DOUBLE_EQ(stored.tareWeight, 0.45);
    EXPECT_FALSE(stored.isActive);
    EXPECT_EQ(stored.syncStatus, QStringLiteral("synced"));
    EXPECT_FALSE(stored.remoteId.has_value());
    EXPECT_FALSE(stored.updatedAt.has_value());
    // newContainer sets no creation time, so a valid one here was filled in further down the
    // chain.
    EXPECT_TRUE(stored.createdAt.isValid());

    const WeighingContainerEntity second = create(newContainer(QStringLiteral("Caisse")));
    // A later row gets a greater id, not merely a different one. The list test leans on this to
    // recognise table order.
    EXPECT_GT(*second.id, *created.id);
}

TEST_F(WeighingContainerChainTest, ListIsInTableOrderWithInactiveContainersAndEveryField)
{
    WeighingContainerEntity inactive = newContainer(QStringLiteral("Panier"), 1.25);
    inactive.isActive = false;
    // The names Sac, Panier, Sac make the order telling: sorting by name would move Panier to the
    // front, and hiding inactive containers would leave two rows. The repeated Sac also shows that
    // a name need not be unique.
    for (const WeighingContainerEntity &container : {newContainer(QStringLiteral("Sac"), 0.5), inactive, newContainer(QStringLiteral("Sac"))}) {
        create(container);
    }
    const QList<WeighingContainerEntity> listed = containers();
    ASSERT_EQ(listed.size(), 3);
    EXPECT_LT(*listed.at(0).id, *listed.at(1).id);
    EXPECT_LT(*listed.at(1).id, *listed.at(2).id);
    EXPECT_EQ(listed.at(1).name, QStringLiteral("Panier"));
    EXPECT_FALSE(listed.at(1).isActive);
    EXPECT_DOUBLE_EQ(listed.at(1).tareWeight, 1.25);
    // Maps the raw row by hand and compares whole entities, so a field lost on the way through the
    // list shows up even if it has no check of its own.
    EXPECT_EQ(listed.at(1), WeighingContainerLocalDataSource::toEntity(row(*listed.at(1).id)));
    EXPECT_TRUE(listed.at(1).createdAt.has_value());
}

TEST_F(WeighingContainerChainTest, UpdateWritesTheRecordAndKeepsRemoteIdAndCreationTime)
{
    // Seeded straight through the database, so the row starts out with a remote id and a synced
    // status before the repository touches it.
    WeighingContainersCompanion original;
    original.remoteId = std::optional<QString>(QStringLiteral("r-9"));
    original.name = QStringLiteral("Sac");
    original.tareWeight = 0.5;
    original.syncStatus = QStringLiteral("synced");
    const qint64 id = QCoro::waitFor(database->insertWeighingContainer(original));
    const WeighingContainer before = row(id);

    WeighingContainerEntity edited = containers().first();
    // Differs from the stored r-9 on purpose: the update must not write this field, and the row is
    // compared with its earlier state below.
    edited.remoteId = QStringLiteral("ignored");
    edited.name = QStringLiteral("Sac de jute");
    edited.description = QStringLiteral("Grand");
    edited.tareWeight = 0.75;
    edited.isActive = false;
    edited.syncStatus = QStringLiteral("pending");
    // One second of slack leaves room for a stored time less precise than the clock. A start of
    // 10:00:05.7 becomes 10:00:04.7, so an update time cut to 10:00:05 still passes.
    const QDateTime editStart = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_FALSE(QCoro::waitFor(repository.updateWeighingContainer(edited)).failure());

    const WeighingContainer after = row(id);
    EXPECT_EQ(after.name, QStringLiteral("Sac de jute"));
    EXPECT_EQ(after.description, std::optional<QString>(QStringLiteral("Grand")));
    EXPECT_DOUBLE_EQ(after.tareWeight, 0.75);
    EXPECT_FALSE(after.isActive);
    EXPECT_EQ(after.syncStatus, QStringLiteral("pending"));
    EXPECT_EQ(after.remoteId, before.remoteId);
    EXPECT_EQ(after.createdAt, before.createdAt);
    ASSERT_TRUE(after.updatedAt.has_value());
    EXPECT_GE(*after.updatedAt, editStart);
}

TEST_F(WeighingContainerChainTest, UpdateWithoutIdIsAPlainErrorThatReachesTheCallerAsTheInternalFailure)
{
    const WeighingContainerEntity withoutId = newContainer(QStringLiteral("Sac"));
    try {
        // Calls the store directly to see the exception itself, which the repository turns into a
        // failure in the second half of the test.
        blockingWait(store->updateWeighingContainer(withoutId));
        ADD_FAILURE() << "the store accepted a container without id";
    } catch (const LocalStorageException &) {
        ADD_FAILURE() << "the store wrapped its error";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "Cannot update container without id");
    }

    // InternalFailure does not tell the cause, so the original message is looked for in the text
    // printed during the call. gtest allows one stdout capture at a time, so each one must be
    // fetched before the next begins.
    testing::internal::CaptureStdout();
    EXPECT_EQ(QCoro::waitFor(repository.updateWeighingContainer(withoutId)).failure(), InternalFailure());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Cannot update container without id"), std::string::npos);
    // A refused update must not turn into an insert.
    EXPECT_TRUE(containers().isEmpty());
}

TEST_F(WeighingContainerChainTest, DeleteSucceedsWhetherOrNotARowHadTheId)
{
    // This row has to survive all three deletes, which shows that only the given id is affected.
    const qint64 kept = *create(newContainer(QStringLiteral("Caisse"))).id;
    const qint64 id = *create(newContainer(QStringLiteral("Sac"))).id;
    EXPECT_FALSE(QCoro::waitFor(repository.deleteWeighingContainer(id)).failure());
    // The second delete finds its row already gone, and 9999 was never given out; neither counts
    // as a failure.
    EXPECT_FALSE(QCoro::waitFor(repository.deleteWeighingContainer(id)).failure());
    EXPECT_FALSE(QCoro::waitFor(repository.deleteWeighingContainer(9999)).failure());
    const QList<WeighingContainerEntity> left = containers();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().id, kept);
}

TEST_F(WeighingContainerChainTest, EveryDatabaseErrorBecomesTheInternalFailure)
{
    // A file that is not a database: every operation fails inside SQLite.
    const QString path = dir.filePath(QStringLiteral("garbage.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    WeighingContainerRepository broken(std::make_shared<WeighingContainerLocalDataSource>(std::make_shared<AppDatabase>(path)));
    WeighingContainerEntity withId = newContainer(QStringLiteral("Sac"));
    // With an id set, the update gets past the check for a missing id and fails in the database
    // like the other three calls.
    withId.id = 1;
    testing::internal::CaptureStdout();
    const std::optional<Failure> failures[] = {
        QCoro::waitFor(broken.getWeighingContainers()).failure(),
        QCoro::waitFor(broken.createWeighingContainer(newContainer(QStringLiteral("Sac")))).failure(),
        QCoro::waitFor(broken.updateWeighingContainer(withId)).failure(),
        QCoro::waitFor(broken.deleteWeighingContainer(1)).failure(),
    };
    testing::internal::GetCapturedStdout();
    for (const std::optional<Failure> &failure : failures) {
        EXPECT_EQ(failure, std::optional<Failure>(InternalFailure()));
        EXPECT_EQ(failure->message(), QStringLiteral("Problème interne"));
        EXPECT_EQ(failure->statusCode(), 500);
    }
}

// The state holders as the wiring builds them: the create's success carries the stored record,
// and each screen (the settings tab, the first weighing form) gets holders of its own.
TEST_F(WeighingContainerChainTest, WiringGivesNewStateHoldersAndTheCreateSuccessCarriesTheStoredRecord)
{
    // The database is registered before the feature is wired, so the holders work on this
    // fixture's file and not on something left by another test.
    sl.reset();
    sl.registerInstance<AppDatabase>(database);
    wiring::_initWeighingContainersFeature();
    EXPECT_NE(sl.get<GetWeighingContainersCubit>(), sl.get<GetWeighingContainersCubit>());

    auto createCubit = sl.get<CreateWeighingContainerCubit>();
    blockingWait(createCubit->call(newContainer(QStringLiteral("Caisse"), 2.5)));
    // get_if gives null when the state is anything but success, so the next check also catches a
    // failed create. The pointer leads into the cubit's own state, so createCubit must stay alive
    // and not be called again while it is used.
    const auto *created = std::get_if<CreateWeighingContainerSuccess>(&createCubit->state());
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(created->container.id.has_value());
    EXPECT_EQ(created->container.name, QStringLiteral("Caisse"));

    auto listCubit = sl.get<GetWeighingContainersCubit>();
    blockingWait(listCubit->call());
    const auto *listed = std::get_if<GetWeighingContainersSuccess>(&listCubit->state());
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->containers.size(), 1);
    // The list comes from a different holder, so finding the same id proves that the record was
    // stored and not just echoed back.
    EXPECT_EQ(listed->containers.first().id, created->container.id);
    // Drops the locator's hold on the database before the fixture removes the directory it lies
    // in.
    sl.reset();
}
