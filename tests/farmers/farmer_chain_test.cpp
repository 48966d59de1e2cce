/*
 * Runs farmer operations through the repository and its local data source down to a real database
 * file, and checks what is stored and what comes back. Each coroutine is run to its end with
 * QCoro::waitFor before the next step. Several tests also read or write rows directly through the
 * database, to see fields that the repository's answers are then compared with. The error tests
 * swap in a store that throws, or a file that is no database, and follow the error to the failure
 * the caller receives.
 */
#include "core/database/app_database.h"
#include "features/farmers/data/datasources/farmer_local_data_source.h"
#include "features/farmers/data/repositories/farmer_repository.h"

#include "support/not_a_database_file.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Leaves the id unset, as for a farmer not yet stored. ErrorsReachTheCallerAsFailures relies on
// this to have an update refused.
FarmerEntity newFarmer(const QString &name, std::optional<QString> phone = std::nullopt,
                       std::optional<QString> address = std::nullopt)
{
    FarmerEntity farmer;
    farmer.name = name;
    farmer.phone = std::move(phone);
    farmer.address = std::move(address);
    return farmer;
}

class FarmerChainTest : public ::testing::Test {
protected:
    // Lists through the repository rather than the database, so it is meant for tests in which the
    // listing is expected to succeed.
    QList<FarmerEntity> farmers() { return QCoro::waitFor(repository.getFarmers()).value(); }

    // The order of these members matters. The directory must exist before the database path is
    // taken from it, and as members are destroyed in reverse, the repository and the database go
    // before the directory is removed. Each test has its own fixture, hence its own file.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
    FarmerRepository repository{std::make_shared<FarmerLocalDataSource>(database)};
};

// A store whose own code fails: not a database error, so nothing wraps it into a storage error.
class BrokenFarmerStore : public IFarmerLocalDataSource {
public:
    QCoro::Task<QList<FarmerEntity>> getFarmers() override
    {
        // The unreachable co_return below makes this function a coroutine. Without it the
        // exception would leave the call itself; with it, it is held in the task and rethrown to
        // whoever awaits it, as in a real failing read.
        throw std::logic_error("row mapping went wrong");
        co_return {};
    }
    QCoro::Task<QList<FarmerEntity>> searchFarmersByName(QString) override { co_return {}; }
    QCoro::Task<> createFarmer(FarmerEntity) override { co_return; }
    QCoro::Task<> updateFarmer(FarmerEntity) override { co_return; }
    QCoro::Task<> deleteFarmer(qint64) override { co_return; }
};

} // namespace

TEST_F(FarmerChainTest, CreatedFarmerWithBlankPhoneAndAddressIsStoredWithNulls)
{
    ASSERT_FALSE(QCoro::waitFor(repository.createFarmer(newFarmer(QStringLiteral("Awa")))).failure());
    const QList<Farmer> rows = QCoro::waitFor(database->getAllFarmers());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().name, QStringLiteral("Awa"));
    EXPECT_FALSE(rows.first().phone.has_value());
    EXPECT_FALSE(rows.first().address.has_value());
    // The caller gave no sync status; a farmer created through the chain starts as "pending".
    EXPECT_EQ(rows.first().syncStatus, QStringLiteral("pending"));

    // The same farmer read through the repository must agree with the raw row, and has no update
    // time until it is first edited.
    const QList<FarmerEntity> listed = farmers();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().id, rows.first().id);
    EXPECT_EQ(listed.first().createdAt, rows.first().createdAt);
    EXPECT_FALSE(listed.first().updatedAt.has_value());
}

TEST_F(FarmerChainTest, ListIsInInsertionOrderAndAllowsTwinNames)
{
    for (const char *name : {"Kouassi", "Awa", "Kouassi"}) {
        QCoro::waitFor(repository.createFarmer(newFarmer(QString::fromUtf8(name))));
    }
    const QList<FarmerEntity> listed = farmers();
    ASSERT_EQ(listed.size(), 3);
    // Strictly rising ids show that the list follows insertion, and that the second "Kouassi" is a
    // row of its own rather than a replacement of the first.
    EXPECT_LT(*listed.at(0).id, *listed.at(1).id);
    EXPECT_LT(*listed.at(1).id, *listed.at(2).id);
    EXPECT_EQ(listed.at(2).name, QStringLiteral("Kouassi"));
}

TEST_F(FarmerChainTest, UpdateWritesTheEditedFieldsAndKeepsTheRest)
{
    // Inserted directly into the database because the row needs a remote id and the status
    // "synced", whereas creation through the repository stores "pending".
    FarmersCompanion row;
    row.remoteId = std::optional<QString>(QStringLiteral("r-17"));
    row.name = QStringLiteral("Yao");
    row.phone = std::optional<QString>(QStringLiteral("0701020304"));
    row.syncStatus = QStringLiteral("synced");
    const qint64 id = QCoro::waitFor(database->insertFarmer(row));
    const Farmer before = *QCoro::waitFor(database->getFarmerById(id));

    FarmerEntity edited = farmers().first();
    edited.name = QStringLiteral("Yao N'Kou");
    edited.phone = std::nullopt;
    edited.address = QStringLiteral("Daloa");
    // Taken one second early so that a stored time without milliseconds still passes: an update at
    // 10:00:00.400 kept as 10:00:00 would otherwise be earlier than its own start.
    const QDateTime editStart = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_FALSE(QCoro::waitFor(repository.updateFarmer(edited)).failure());

    const Farmer after = *QCoro::waitFor(database->getFarmerById(id));
    EXPECT_EQ(after.name, QStringLiteral("Yao N'Kou"));
    EXPECT_FALSE(after.phone.has_value());
    EXPECT_EQ(after.address, std::optional<QString>(QStringLiteral("Daloa")));
    ASSERT_TRUE(after.updatedAt.has_value());
    EXPECT_GE(*after.updatedAt, editStart);
    // The edit must leave these columns as they were; in particular the status stays "synced" and
    // does not go back to "pending".
    EXPECT_EQ(after.remoteId, before.remoteId);
    EXPECT_EQ(after.syncStatus, QStringLiteral("synced"));
    EXPECT_EQ(after.createdAt, before.createdAt);
}

TEST_F(FarmerChainTest, SearchPassesTheQueryAsTyped)
{
    for (const char *name : {"Kouassi", "Yao N'Kou", "Awa Kone"}) {
        QCoro::waitFor(repository.createFarmer(newFarmer(QString::fromUtf8(name))));
    }
    const auto names = [this](const QString &query) {
        QStringList found;
        for (const FarmerEntity &farmer : QCoro::waitFor(repository.searchFarmersByName(query)).value()) {
            found << farmer.name;
        }
        return found;
    };
    // The match ignores case and may fall inside a name, so "kou" finds the end of "Yao N'Kou" as
    // well.
    EXPECT_EQ(names(QStringLiteral("kou")), QStringList({QStringLiteral("Kouassi"), QStringLiteral("Yao N'Kou")}));
    EXPECT_EQ(names(QStringLiteral("awa ")), QStringList({QStringLiteral("Awa Kone")}));
    // The trailing space counts. In "Kouassi" and "Yao N'Kou" no space follows "kou", so nothing
    // is found; a trimmed query would have returned both.
    EXPECT_EQ(names(QStringLiteral("kou ")), QStringList());
}

// The error table of the producer chain: what each situation becomes once it reaches the caller.
TEST_F(FarmerChainTest, ErrorsReachTheCallerAsFailures)
{
    FarmerEntity withoutId = newFarmer(QStringLiteral("Awa"));
    EXPECT_EQ(QCoro::waitFor(repository.updateFarmer(withoutId)).failure(),
              LocalStorageFailure(QStringLiteral("Farmer ID is required for update"), 400));
    // The refused update must not have stored the farmer as a new row.
    EXPECT_TRUE(farmers().isEmpty());

    QCoro::waitFor(repository.createFarmer(newFarmer(QStringLiteral("Awa"))));
    const qint64 id = *farmers().first().id;
    EXPECT_FALSE(QCoro::waitFor(repository.deleteFarmer(id)).failure());
    // The first deletion removed the row, so the same id is now unknown and gives 404.
    EXPECT_EQ(QCoro::waitFor(repository.deleteFarmer(id)).failure(), LocalStorageFailure(QStringLiteral("Farmer not found"), 404));

    // The caller gets only a general InternalFailure, and the exception's text goes to standard
    // output. Capturing has to start before the call to see it.
    testing::internal::CaptureStdout();
    FarmerRepository broken(std::make_shared<BrokenFarmerStore>());
    EXPECT_EQ(QCoro::waitFor(broken.getFarmers()).failure(), InternalFailure());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("row mapping went wrong"), std::string::npos);
}

TEST_F(FarmerChainTest, DatabaseErrorsBecomeStorageFailuresWithTheirText)
{
    // A file that is not a database: every operation fails inside SQLite.
    const QString path = dir.filePath(QStringLiteral("garbage.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    auto unreachable = std::make_shared<AppDatabase>(path);
    FarmerRepository repository(std::make_shared<FarmerLocalDataSource>(unreachable));
    testing::internal::CaptureStdout();
    // The update is given an id because without one it would be refused with 400 before reaching
    // the database, and this test is about errors raised there.
    const std::optional<Failure> failures[] = {
        QCoro::waitFor(repository.getFarmers()).failure(),
        QCoro::waitFor(repository.searchFarmersByName(QStringLiteral("a"))).failure(),
        QCoro::waitFor(repository.createFarmer(newFarmer(QStringLiteral("Awa")))).failure(),
        QCoro::waitFor(repository.updateFarmer([] { FarmerEntity f; f.id = 1; f.name = QStringLiteral("Awa"); return f; }())).failure(),
        QCoro::waitFor(repository.deleteFarmer(1)).failure(),
    };
    // Ends the capture before the checks, so that their own messages are not swallowed and an
    // early return from an ASSERT cannot leave it running.
    const std::string printed = testing::internal::GetCapturedStdout();
    for (const std::optional<Failure> &failure : failures) {
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), Failure::Kind::LocalStorage);
        EXPECT_EQ(failure->statusCode(), 500);
        EXPECT_FALSE(failure->message().isEmpty());
        // The text handed to the caller must also appear in the printed output.
        EXPECT_NE(printed.find(failure->message().toStdString()), std::string::npos);
    }
}
