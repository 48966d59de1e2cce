#include "core/database/app_database.h"

#include "database/raw_database_file.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AppDatabaseTest : public ::testing::Test {
protected:
    QString path() const { return _dir.filePath(QStringLiteral("tarvelo.db")); }
    AppDatabase &database()
    {
        if (!_database) {
            _database = std::make_unique<AppDatabase>(path());
        }
        return *_database;
    }

    QTemporaryDir _dir;
    std::unique_ptr<AppDatabase> _database;
};

TEST_F(AppDatabaseTest, insertsAndReadsBackAProducerWithItsDefaults)
{
    const qint64 id = QCoro::waitFor(database().insertFarmer(FarmersCompanion{.name = QString("Awa")}));
    const auto farmer = QCoro::waitFor(database().getFarmerById(id));
    ASSERT_TRUE(farmer.has_value());
    EXPECT_EQ(farmer->name, "Awa");
    EXPECT_EQ(farmer->syncStatus, "pending");
    EXPECT_FALSE(farmer->phone.has_value());
    EXPECT_EQ(RawDatabaseFile(path()).scalar("PRAGMA user_version").toInt(), 5);
}

} // namespace
