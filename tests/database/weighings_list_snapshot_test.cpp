/*
 * Checks that the weighings list answered from memory by WeighingsListSnapshot equals the one
 * WeighingsListReading gets through SQL. A fixture fills a file with a generated history, and
 * randomQuery() draws filters that both sides then answer over the same connection. The tests add
 * rows with unusual stored types, or change the file between listings, and compare again. Fixed
 * seeds and a fixed current time make a failing round come back on the next run.
 */
#include "database/database_fixture.h"

#include "core/database/sqlite/sqlite_connection.h"
#include "features/weighings/data/queries/weighings_list_reading.h"
#include "features/weighings/data/queries/weighings_list_snapshot.h"
#include "support/random_weighing_history.h"

#include <QRandomGenerator>

namespace {

// The history and the bounds of the queries are both placed relative to this one instant.
const QDateTime now(QDate(2026, 6, 1), QTime(10, 30, 15));

QString foldedLower(const QString &name)
{
    return name.toLower();
}

// Queries over the history's awkward instants, names and statuses.
WeighingsListQuery randomQuery(QRandomGenerator &random)
{
    WeighingsListQuery query;
    query.foldName = &foldedLower;
    const qint64 middle = now.toSecsSinceEpoch();
    if (random.bounded(2)) {
        // From now back to just under 90 days before.
        query.fromSeconds = middle - qint64(random.bounded(86400 * 90));
    }
    if (random.bounded(2)) {
        // From one day after now back to just under 59 days before it. It is drawn apart from the
        // lower bound and can fall below it, so ranges that match nothing are covered too.
        query.toSeconds = middle - qint64(random.bounded(86400 * 60)) + 86400;
    }
    const QStringList farmers = {QStringLiteral("élodie traoré"), QStringLiteral("koné"), QStringLiteral("personne")};
    const QStringList products = {QStringLiteral("cacao"), QStringLiteral("café"), QStringLiteral("riz")};
    if (random.bounded(3) == 0) {
        // The names are already in lower case, the form that foldedLower() produces.
        query.farmerName = farmers[int(random.bounded(farmers.size()))];
    }
    if (random.bounded(3) == 0) {
        query.productName = products[int(random.bounded(products.size()))];
    }
    if (random.bounded(2)) {
        const WeighingsListQuery::Statuses statuses[] = {WeighingsListQuery::Statuses::completed, WeighingsListQuery::Statuses::cancelled,
                                                          WeighingsListQuery::Statuses::inProgress};
        query.statuses = statuses[random.bounded(3)];
    }
    return query;
}

class WeighingsListSnapshotTest : public DatabaseFixture {
protected:
    void SetUp() override
    {
        // The tables must exist before the history is written; open() returning no value means
        // that it succeeded.
        ASSERT_FALSE(wait(database().open()).has_value());
        RandomWeighingHistory::fill(path(), now, 400, 20261216);
        connection.open(path());
    }

    void expectSameAsSql(WeighingsListSnapshot &snapshot, int rounds, quint32 seed)
    {
        QRandomGenerator random(seed);
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            const WeighingsListQuery query = randomQuery(random);
            const WeighingsListRows fromSql = WeighingsListReading::listRows(connection, query);
            const WeighingsListRows fromMemory = snapshot.listRows(connection, query);
            // The ids are compared in order, so a wrong sort fails as well as a wrong selection.
            // The total must match exactly, with no tolerance for rounding.
            ASSERT_EQ(fromMemory.ids, fromSql.ids);
            ASSERT_EQ(fromMemory.completedNetWeight, fromSql.completedNetWeight);
        }
    }

    SqliteConnection connection;
};

} // namespace

// Values a tool may have written in place of the expected types are compared as SQLite compares
// them: a date held as text is above any bound, a status held as bytes is no known status, a
// producer id held as text or as a fraction names no producer.
TEST_F(WeighingsListSnapshotTest, AnswersEveryQueryAsTheSqlDoesWhateverTheStoredTypes)
{
    // Column types in SQLite are only preferences: text that is no number stays text, and 1.5
    // stays a fraction in an INTEGER column, while '30' becomes a number in net_weight. The second
    // date ends in .5 for that reason, as a whole number would be stored as an integer. Producer
    // 'un' is accepted because SQLite does not enforce foreign keys by default.
    raw().execute(QStringLiteral(
        "INSERT INTO weighings (weighing_code, weighing_date2, status, farmer_id, product_id, net_weight) VALUES "
        "('TEXT-DATE', 'hier', 'completed', 1, 1, 10.5), "
        "('BLOB-STATUS', %1, X'636F6D706C65746564', 1, 1, 20), "
        "('TEXT-FARMER', %1, 'completed', 'un', 1, '30'), "
        "('REAL-FARMER', %1, 'completed', 1.5, 2, 40), "
        "('REAL-DATE', %2, 'cancelled', 2, 1, NULL), "
        "('BLOB-DATE', X'00', 'pending', 2, 3, 'abc')")
                          .arg(now.toSecsSinceEpoch() - 3600)
                          .arg(double(now.toSecsSinceEpoch()) - 0.5, 0, 'f', 1));
    WeighingsListSnapshot snapshot;
    expectSameAsSql(snapshot, 300, 7);
}

// Any change of the file, through the same connection or by another program, is seen at the next
// listing; without one, the rows come from memory.
TEST_F(WeighingsListSnapshotTest, FollowsEveryChangeOfTheFile)
{
    WeighingsListSnapshot snapshot;
    const WeighingsListQuery everything;
    const qsizetype before = snapshot.listRows(connection, everything).ids.size();

    // Own and foreign writes are tested apart because SQLite reports them differently:
    // data_version does not move for a connection's own changes, and total_changes does not count
    // those of others.
    connection.execute("INSERT INTO weighings (weighing_code, weighing_date1, status) VALUES ('SAME-CONNECTION', 1780000000, 'pending')");
    EXPECT_EQ(snapshot.listRows(connection, everything).ids.size(), before + 1);

    raw().execute(QStringLiteral("INSERT INTO weighings (weighing_code, weighing_date1, status) VALUES ('OTHER-PROGRAM', 1780000001, 'pending')"));
    const WeighingsListRows afterOther = snapshot.listRows(connection, everything);
    EXPECT_EQ(afterOther.ids.size(), before + 2);

    // An update leaves the number of rows as it was, so a snapshot that watched only the count
    // would miss it.
    raw().execute(QStringLiteral("UPDATE weighings SET status = 'completed', net_weight = 5 WHERE weighing_code = 'OTHER-PROGRAM'"));
    WeighingsListQuery completed;
    completed.statuses = WeighingsListQuery::Statuses::completed;
    EXPECT_EQ(snapshot.listRows(connection, completed).ids, WeighingsListReading::listRows(connection, completed).ids);
    expectSameAsSql(snapshot, 50, 11);
}
