/*
 * Tests the company settings from the state holders and use cases down to a real SQLite file,
 * without any widget. The fixture registers an AppDatabase in the service locator and runs the
 * feature's wiring, so the objects fetched with sl.get are connected as in the application. Calls
 * return coroutine tasks, which QCoro::waitFor runs to their end before the next line. Reads and
 * saves mostly go through the use cases; the database is asked directly where the raw row matters.
 */
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"
#include "features/company_settings/domain/usecases/update_company_settings_use_case.h"
#include "features/company_settings/presentation/cubits/get_company_settings_cubit.h"
#include "features/company_settings/presentation/cubits/update_company_settings_cubit.h"

#include "support/not_a_database_file.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fills the seven text fields and leaves id, logoPath and updatedAt unset, as for a record that
// was never stored.
CompanySettingsEntity station(const QString &name)
{
    CompanySettingsEntity settings;
    settings.name = name;
    settings.phone = QStringLiteral("0102030405");
    settings.poBox = QStringLiteral("BP 12");
    settings.address = QStringLiteral("Route de Gagnoa");
    settings.city = QStringLiteral("Daloa");
    settings.country = QStringLiteral("Côte d'Ivoire");
    settings.email = QStringLiteral("contact@coop.ci");
    return settings;
}

class CompanySettingsChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The locator is shared by the whole process, so whatever an earlier test registered is
        // dropped first. The database must be registered before the wiring that builds on it.
        sl.reset();
        sl.registerInstance<AppDatabase>(database);
        wiring::_initCompanySettingsFeature();
    }
    void TearDown() override { sl.reset(); }

    // Returns no value when nothing is stored. A failed read throws instead, so it cannot pass for
    // an empty database.
    std::optional<CompanySettingsEntity> stored()
    {
        return QCoro::waitFor(sl.get<GetCompanySettingsUseCase>()->call())
            .fold([](const Failure &) -> std::optional<CompanySettingsEntity> { throw std::runtime_error("read failed"); },
                  [](const std::optional<CompanySettingsEntity> &settings) { return settings; });
    }

    void save(const CompanySettingsEntity &settings)
    {
        const bool saved = QCoro::waitFor(sl.get<UpdateCompanySettingsUseCase>()->call(settings))
                               .fold([](const Failure &) { return false; }, [](Unit) { return true; });
        // A fatal assertion leaves only this helper; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(saved);
    }

    // Declared before the database, hence destroyed after it: the directory goes last.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
};

} // namespace

TEST_F(CompanySettingsChainTest, NothingStoredOnANewInstallThenTheFirstSaveCreatesTheRow)
{
    EXPECT_EQ(stored(), std::nullopt);
    // One second of slack allows for a stored time cut to whole seconds: a save at 10:00:05.7 kept
    // as 10:00:05 is still later than 10:00:04.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    save(station(QStringLiteral("Coopérative Agricole de Daloa")));

    const std::optional<CompanySettingsEntity> settings = stored();
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->id.has_value());
    EXPECT_EQ(settings->name, QStringLiteral("Coopérative Agricole de Daloa"));
    EXPECT_EQ(settings->country, QStringLiteral("Côte d'Ivoire"));
    EXPECT_FALSE(settings->logoPath.has_value());
    ASSERT_TRUE(settings->updatedAt.has_value());
    EXPECT_GE(*settings->updatedAt, before);
}

TEST_F(CompanySettingsChainTest, TwoSavesKeepOneRowWithTheSecondValuesAndCarryTheLogoOver)
{
    CompanySettingsEntity first = station(QStringLiteral("Première"));
    first.logoPath = QStringLiteral("/srv/logo.png");
    save(first);
    // Starts from the stored record rather than a new one, so the second save carries the logo
    // path along.
    CompanySettingsEntity second = *stored();
    const std::optional<qint64> firstId = second.id;
    second.name = QStringLiteral("Seconde");
    second.id = 99; // the record's id plays no part in the save
    save(second);

    const std::optional<CompanySetting> row = QCoro::waitFor(database->getCompanySettings());
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->name, QStringLiteral("Seconde"));
    EXPECT_EQ(row->logoPath, std::optional<QString>(QStringLiteral("/srv/logo.png")));
    // The row keeps its first id although the record handed in said 99: the save updated the
    // existing row.
    EXPECT_EQ(stored()->id, firstId);
    EXPECT_EQ(stored()->name, QStringLiteral("Seconde"));
}

TEST_F(CompanySettingsChainTest, StateHoldersPublishTheRecordOrTheStorageFailure)
{
    auto get = sl.get<GetCompanySettingsCubit>();
    auto update = sl.get<UpdateCompanySettingsCubit>();
    QCoro::waitFor(get->call());
    // An empty database is a success without a record, not a failure.
    EXPECT_EQ(get->state(), GetCompanySettingsState(GetCompanySettingsSuccess{std::nullopt}));
    QCoro::waitFor(update->call(station(QStringLiteral("Coop"))));
    EXPECT_TRUE(update->is<UpdateCompanySettingsSuccess>());
    QCoro::waitFor(get->call());
    ASSERT_NE(get->as<GetCompanySettingsSuccess>(), nullptr);
    EXPECT_EQ(get->as<GetCompanySettingsSuccess>()->settings->name, QStringLiteral("Coop"));

    // A file that is not a database makes every read fail inside SQLite.
    const QString path = dir.filePath(QStringLiteral("garbage.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    // The locator is emptied and wired again around the bad file; the cubit fetched below is then
    // built on the new database.
    sl.reset();
    sl.registerInstance<AppDatabase>(std::make_shared<AppDatabase>(path));
    wiring::_initCompanySettingsFeature();
    // Captures what the failing read prints, to keep it out of the test output.
    testing::internal::CaptureStdout();
    auto failing = sl.get<GetCompanySettingsCubit>();
    QCoro::waitFor(failing->call());
    testing::internal::GetCapturedStdout();
    const auto *failure = failing->as<GetCompanySettingsFailure>();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->failure.kind(), Failure::Kind::LocalStorage);
    EXPECT_EQ(failure->failure.statusCode(), 500);
}
