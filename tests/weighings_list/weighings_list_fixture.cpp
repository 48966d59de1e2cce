/*
 * Sets up a database file per test with the weighings and statistics features wired in the shared
 * `sl` container, and offers blocking helpers that insert rows. Each insertion returns the new
 * row's id, so producers and products go in first and their ids are then put in the weighing's
 * Row.
 */
#include "weighings_list_fixture.h"

#include "support/named_rows.h"

#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "support/blocking_wait.h"

void WeighingsListFixture::SetUp()
{
    database = std::make_shared<AppDatabase>(filePath());
    sl.reset();
    sl.registerInstance<AppDatabase>(database);
    wiring::_initWeighingsFeature();
    wiring::_initStatisticsFeature();
}

void WeighingsListFixture::TearDown()
{
    // The container lets go of the database first, then the fixture drops its own reference.
    sl.reset();
    database.reset();
}

std::shared_ptr<IWeighingRepository> WeighingsListFixture::repository() const
{
    return sl.get<IWeighingRepository>();
}

qint64 WeighingsListFixture::insertFarmer(const QString &name)
{
    return NamedRows::farmer(*database, name);
}

qint64 WeighingsListFixture::insertProduct(const QString &name)
{
    return NamedRows::product(*database, name);
}

// Fields left empty in the Row are passed on as empty optionals, which is how a test makes a
// weighing without dates, weights or producer.
qint64 WeighingsListFixture::insertWeighing(const Row &row)
{
    WeighingsCompanion change;
    change.weighingCode = row.code;
    change.status = row.status;
    change.weighingDate1 = row.date1;
    change.weighingDate2 = row.date2;
    change.weight1 = row.weight1;
    change.netWeight = row.netWeight;
    change.farmerId = row.farmerId;
    change.productId = row.productId;
    change.productPrice = row.price;
    return blockingWait(database->insertWeighing(change));
}
