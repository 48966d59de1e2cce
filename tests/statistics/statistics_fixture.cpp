/*
 * Writes the rows that the statistics tests need and works out the figures in two independent
 * ways. Rows go in through the same database object that the repository reads. One way runs the
 * use case; the other loads every weighing and applies the definition to the list, and
 * statisticsBothWays compares the two before returning the first. Both take the time from the
 * shared clock, so a test must set the clock before it adds rows relative to now or asks for
 * figures.
 */
#include "statistics_fixture.h"

#include "support/named_rows.h"

#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"

#include "features/weighings/data/datasources/weighing_local_data_source.h"
#include "features/weighings/data/repositories/weighing_repository.h"
#include "support/blocking_wait.h"

#include <algorithm>
#include <tuple>

// The database already exists at this point because the header declares it above repository, and
// members are built in that order.
StatisticsFixture::StatisticsFixture()
    : repository(std::make_shared<WeighingRepository>(std::make_shared<WeighingLocalDataSource>(database)))
{
}

void StatisticsFixture::wireStatisticsPage()
{
    // Old registrations go first, and this database and clock are in place before the wiring runs,
    // so that the page's objects work on the test's file and fixed time.
    sl.reset();
    sl.registerInstance<AppDatabase>(database);
    sl.registerInstance<Clock>(clock);
    wiring::_initWeighingsFeature();
    wiring::_initStatisticsFeature();
}

qint64 StatisticsFixture::addFarmer(const QString &name)
{
    return NamedRows::farmer(*database, name);
}

qint64 StatisticsFixture::addProduct(const QString &name)
{
    return NamedRows::product(*database, name);
}

// The unit matters only to tests of amounts, since it decides how a price applies to the weight,
// or whether there is an amount at all.
qint64 StatisticsFixture::addProduct(const QString &name, const QString &unit)
{
    ProductsCompanion product;
    product.name = name;
    product.unit = unit;
    return blockingWait(database->insertProduct(product));
}

void StatisticsFixture::add(const Row &row)
{
    WeighingsCompanion weighing;
    // Gives T-1, T-2 and so on, so no two rows of a test share a code. Each test has its own
    // fixture object, so the count starts again.
    weighing.weighingCode = QStringLiteral("T-%1").arg(++_codes);
    weighing.status = row.status;
    weighing.netWeight = row.netWeight;
    weighing.weighingDate1 = row.date1;
    weighing.weighingDate2 = row.date2;
    weighing.farmerId = row.farmerId;
    weighing.productId = row.productId;
    weighing.refraction = row.refraction;
    weighing.refractedWeight = row.refractedWeight;
    weighing.productPrice = row.price;
    blockingWait(database->insertWeighing(weighing));
}

void StatisticsFixture::addCompleted(double netWeight, std::optional<qint64> farmerId, std::optional<qint64> productId)
{
    // An hour before the default 14:30 is 13:30 on the same day. With the clock set within an hour
    // after midnight, the row would fall on the day before.
    add({.netWeight = netWeight, .date2 = clock->now().addSecs(-3600), .farmerId = farmerId, .productId = productId});
}

StatisticsEntity StatisticsFixture::fastStatistics()
{
    GetStatisticsUseCase useCase(repository, clock);
    // Takes the value without checking for a failure, so it suits only tests whose database can be
    // read.
    return blockingWait(useCase.call()).value();
}

StatisticsEntity StatisticsFixture::referenceStatistics()
{
    const QList<WeighingEntity> weighings = blockingWait(repository->getAllWeighings()).value();
    return GetStatisticsUseCase::_calculateStatistics(weighings, clock->now());
}

StatisticsEntity StatisticsFixture::statisticsBothWays()
{
    const StatisticsEntity fast = fastStatistics();
    // A difference is recorded as a test failure but does not stop the test; the use case's
    // figures are returned either way.
    expectSameStatistics(fast, referenceStatistics());
    return fast;
}

QDateTime StatisticsFixture::at(int year, int month, int day, int hour, int minute, int second)
{
    // Without a time zone argument Qt takes this as local time, which is also how the day bounds
    // in the tests are built.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

namespace {

// Largest first, then by name: the order the lists have once equal totals are put side by side.
template<typename Stat>
QList<std::tuple<double, QString, qint64>> canonical(const QList<Stat> &stats)
{
    QList<std::tuple<double, QString, qint64>> entries;
    for (const Stat &stat : stats) {
        entries.append({stat.totalWeight, stat.name, stat.count});
    }
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        // Names decide only between equal totals: (5, "b"), (5, "a"), (9, "c") becomes (9, "c"),
        // (5, "a"), (5, "b").
        return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) > std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
    });
    return entries;
}

// Compares in two steps. The totals must match rank by rank, which checks the order; then the
// sorted copies must match, which checks names and counts without caring which of two equal totals
// came first.
template<typename Stat>
void expectSameTop(const QList<Stat> &fast, const QList<Stat> &reference, const char *what)
{
    SCOPED_TRACE(what);
    // Must stop here when the sizes differ, because the loop uses the index of one list in the
    // other. It leaves only this function, so the remaining figures are still compared.
    ASSERT_EQ(fast.size(), reference.size());
    for (qsizetype i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].totalWeight, reference[i].totalWeight) << "totals must come in the same order, rank " << i + 1;
    }
    EXPECT_EQ(canonical(fast), canonical(reference));
}

} // namespace

// Uses checks that do not stop, so one run shows each figure that differs.
void expectSameStatistics(const StatisticsEntity &fast, const StatisticsEntity &reference)
{
    // Exact equality of the reals: both sides add the same numbers in the same order.
    EXPECT_EQ(fast.todayWeight, reference.todayWeight);
    EXPECT_EQ(fast.todayCount, reference.todayCount);
    EXPECT_EQ(fast.weekWeight, reference.weekWeight);
    EXPECT_EQ(fast.weekCount, reference.weekCount);
    EXPECT_EQ(fast.monthWeight, reference.monthWeight);
    EXPECT_EQ(fast.monthCount, reference.monthCount);
    EXPECT_EQ(fast.totalWeight, reference.totalWeight);
    EXPECT_EQ(fast.completedCount, reference.completedCount);
    EXPECT_EQ(fast.pendingCount, reference.pendingCount);
    EXPECT_EQ(fast.cancelledCount, reference.cancelledCount);
    EXPECT_EQ(fast.averageRefraction, reference.averageRefraction);
    expectSameTop(fast.topProducts, reference.topProducts, "topProducts");
    expectSameTop(fast.topFarmers, reference.topFarmers, "topFarmers");
    EXPECT_EQ(fast.todayAmount, reference.todayAmount);
    EXPECT_EQ(fast.weekAmount, reference.weekAmount);
    EXPECT_EQ(fast.monthAmount, reference.monthAmount);
    EXPECT_EQ(fast.lastDays, reference.lastDays);
}
