/*
 * Builds the environment the home tests share: a database in a temporary folder, a fixed clock,
 * and a service locator wired with the features under test. SetUp() must open the database before
 * the helpers write rows or load a cubit, and those helpers wait for each asynchronous call to
 * end.
 */
#include "home_fixture.h"

#include "support/named_rows.h"

#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/company_settings/domain/usecases/update_company_settings_use_case.h"

#include "support/eventually.h"

#include <QCoro/QCoroTask>

void HomeFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    database = std::make_shared<AppDatabase>(filePath());
    ASSERT_FALSE(QCoro::waitFor(database->open()).has_value());
    // The locator outlives a single test, so it is emptied before this test's database and clock
    // are registered.
    sl.reset();
    sl.registerInstance<AppDatabase>(database);
    sl.registerInstance<Clock>(clock);
    wiring::_initCompanySettingsFeature();
    wiring::_initWeighingsFeature();
    wiring::_initHomeFeature();
}

void HomeFixture::TearDown()
{
    // Releases the locator's share of the database while the fixture still exists. Members then go
    // in reverse order of declaration, the database before the folder that holds its file.
    sl.reset();
}

qint64 HomeFixture::insertFarmer(const QString &name)
{
    return NamedRows::farmer(*database, name);
}

qint64 HomeFixture::insertProduct(const QString &name)
{
    ProductsCompanion product;
    product.name = name;
    product.unitPrice = std::optional<double>(500.0);
    return QCoro::waitFor(database->insertProduct(product));
}

void HomeFixture::saveCompanyName(const QString &name)
{
    CompanySettingsEntity settings;
    settings.name = name;
    const Result<Unit> saved = QCoro::waitFor(sl.get<UpdateCompanySettingsUseCase>()->call(settings));
    ASSERT_FALSE(saved.isFailure());
}

qint64 HomeFixture::insertWeighing(const Row &row)
{
    WeighingsCompanion weighing;
    weighing.weighingCode = row.code;
    weighing.status = row.status;
    weighing.weighingDate1 = row.date1;
    weighing.weight1 = row.weight1;
    weighing.weighingDate2 = row.date2;
    weighing.netWeight = row.netWeight;
    weighing.farmerId = row.farmerId;
    weighing.productId = row.productId;
    return QCoro::waitFor(database->insertWeighing(weighing));
}

void HomeFixture::insertPending(int count, const QDateTime &firstAt)
{
    for (int i = 0; i < count; ++i) {
        insertWeighing({QStringLiteral("P-%1").arg(i + 1), QStringLiteral("in_progress"), firstAt.addSecs(60 * i)});
    }
}

std::shared_ptr<HomeCubit> HomeFixture::loadedCubit()
{
    auto cubit = sl.get<HomeCubit>();
    QCoro::waitFor(cubit->loadHomeData());
    // Either outcome is accepted, so tests can inspect a failure too.
    EXPECT_TRUE(cubit->is<HomeSuccess>() || cubit->is<HomeFailure>());
    return cubit;
}

const HomeSuccess &HomeFixture::success(const HomeCubit &cubit)
{
    // A fallback that outlives the call lets a reference be returned even without a HomeSuccess;
    // the failed expectation is recorded and the test goes on.
    static const HomeSuccess none;
    const HomeSuccess *loaded = cubit.as<HomeSuccess>();
    EXPECT_NE(loaded, nullptr) << "the home data did not load";
    return loaded ? *loaded : none;
}
