// The totals the triggers keep, after writes made in raw SQL as another program would make them:
// the figures stay those of the definition over every weighing, and the table holds exactly what
// adding every weighing up again gives.
#include "statistics_fixture.h"

#include "../database/raw_database_file.h"
#include "core/database/schema/tables/weighing_totals_table.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "support/blocking_wait.h"
#include "support/random_weighing_history.h"

#include <QRandomGenerator>

namespace {

// Writes go through a raw connection to the same file the application's database uses, so only the
// triggers can keep the totals up to date. Two checks follow them: statisticsBothWays() for the
// figures, and a comparison of the totals table with a refilled one.
class StatisticsTotalsTest : public StatisticsFixture {
protected:
    void SetUp() override
    {
        // The application opens the file first, so that the tables and triggers exist before the
        // first raw write.
        ASSERT_EQ(blockingWait(database->open()), std::nullopt);
        raw = std::make_unique<RawDatabaseFile>(filePath);
    }

    // A moment as stored: whole seconds.
    qint64 secondsAt(qint64 offsetFromNow) const { return clock->now().toSecsSinceEpoch() + offsetFromNow; }

    // Gives the totals as one text that two states of the table can be compared by. The fixed
    // order makes the sequence in which rows were added irrelevant.
    QString totalsText()
    {
        // typeof() tells apart values that print alike, such as the number 5 and the text '5'.
        // Rows whose dimension starts with "replaced:" are left out, so they play no part in the
        // comparison.
        return raw->rowsText("SELECT dimension, bucket, typeof(bucket), product, typeof(product), weighings, net_grams, "
                             "refraction_millionths, refractions, amount_per_kg, amount_per_tonne, amount_per_gram "
                             "FROM weighing_totals WHERE dimension NOT LIKE 'replaced:%' ORDER BY dimension, bucket, product");
    }

    // What adding every weighing up afresh gives, with the upgrade's own statements.
    QString refilledTotalsText()
    {
        // This destroys the totals the triggers kept, so a caller must read totalsText() into a
        // variable beforehand. Emptying the table also means that what comes back derives from the
        // weighings alone.
        raw->execute("DELETE FROM weighing_totals");
        // The refill uses a connection of its own, closed before the raw one reads the result.
        SqliteConnection connection;
        connection.open(filePath);
        WeighingTotalsTable::createAndFill(connection);
        connection.close();
        return totalsText();
    }

    // Stays open for the whole test, next to the application's own connection.
    std::unique_ptr<RawDatabaseFile> raw;
};

// One case of the table-driven test: a label for the failure trace and the SQL to run, which may
// hold several statements.
struct RawWrite {
    const char *name;
    QString sql;
};

} // namespace

// Each case starts again from the same base rows, applies one write, then checks the figures and
// the table. Cases do not build on one another, so they can be added or reordered freely.
TEST_F(StatisticsTotalsTest, EachKindOfRawWriteKeepsTheFiguresThoseOfTheDefinition)
{
    // One hour before the clock's time; the cases count on that still being the same local day.
    const qint64 today = secondsAt(-3600);
    // Forty days back is before the start of the current month whatever the date, and before the
    // 30 days of the trend as well.
    const qint64 lastMonth = secondsAt(-40 * 86400);
    // The rows cover the awkward inputs: two producers sharing a name and one with an empty name,
    // a unit with spaces around it, a unit that is neither kg, tonne nor gram, a weight of 20.0005
    // kg that ends on half a gram, and a completed weighing with no date and no producer. P and C
    // start outside the completed ones, so that a case can bring them in. Weighings are given no
    // id here, which is why the cases find them by code.
    const QString base = QStringLiteral(
        "INSERT INTO farmers (id, name) VALUES (1, 'Awa'), (2, 'Yao'), (3, 'Awa'), (4, '');"
        "INSERT INTO products (id, name, unit) VALUES (1, 'Cacao', 'kg'), (2, 'Cafe', ' T '), (3, 'Mais', 'sac'), (4, 'Cacao', 'g');"
        "INSERT INTO weighings (weighing_code, weighing_date2, net_weight, refraction, refracted_weight, farmer_id, product_id,"
        " product_price, status) VALUES"
        " ('T1', %1, 1250.125, 2.5, 1218.87, 1, 1, 450, 'completed'),"
        " ('T2', %1, 980.5, 0, NULL, 2, 2, 1200000, 'completed'),"
        " ('T3', %2, 20.0005, 1.333333, 19.7, 3, 3, 700, 'completed'),"
        " ('T4', NULL, 55.5, 3, NULL, NULL, 4, 2, 'completed'),"
        " ('P', NULL, NULL, 2, NULL, 1, 1, 450, 'in_progress'),"
        " ('C', %1, 300, NULL, NULL, 2, 1, 450, 'cancelled');")
                             .arg(today)
                             .arg(lastMonth);
    // Several cases rely on SQLite's rules. REPLACE deletes the clashing row, but fires delete
    // triggers only when recursive triggers are on, so the totals must lose that row all the same.
    // OR IGNORE writes no row, and the case with a second insert checks that the skipped one
    // leaves nothing behind for it. Columns also accept text where a number is expected, hence
    // 'abc' as an id and a date ending in x. The weight 0.0004999 kg is 0.4999 g, just under half
    // a gram.
    const QList<RawWrite> writes = {
        {"nothing more", ""},
        {"a completed weighing inserted",
         QStringLiteral("INSERT INTO weighings (weighing_code, weighing_date2, net_weight, farmer_id, product_id, product_price, status)"
                        " VALUES ('N', %1, 77.777, 4, 2, 10, 'completed')")
             .arg(today)},
        {"a pending weighing completed",
         QStringLiteral("UPDATE weighings SET status = 'completed', weighing_date2 = %1, net_weight = 321.5 WHERE weighing_code = 'P'").arg(today)},
        {"a completed weighing cancelled", "UPDATE weighings SET status = 'cancelled' WHERE weighing_code = 'T1'"},
        {"a cancelled weighing completed", "UPDATE weighings SET status = 'completed' WHERE weighing_code = 'C'"},
        {"a status no program writes", "UPDATE weighings SET status = 'pending_sync' WHERE weighing_code = 'T2'"},
        {"a net weight changed", "UPDATE weighings SET net_weight = 0.0004999 WHERE weighing_code = 'T1'"},
        {"a payable weight just under half a franc",
         "UPDATE weighings SET net_weight = 0.49999999999999994, refracted_weight = NULL, product_price = 1 WHERE weighing_code = 'T1'"},
        {"a net weight removed", "UPDATE weighings SET net_weight = NULL WHERE weighing_code = 'T2'"},
        {"a second date moved to last month", QStringLiteral("UPDATE weighings SET weighing_date2 = %1 WHERE weighing_code = 'T1'").arg(lastMonth)},
        {"a second date moved into today", QStringLiteral("UPDATE weighings SET weighing_date2 = %1 WHERE weighing_code = 'T3'").arg(today)},
        {"a second date removed", "UPDATE weighings SET weighing_date2 = NULL WHERE weighing_code = 'T1'"},
        {"a second date written as text", QStringLiteral("UPDATE weighings SET weighing_date2 = '%1x' WHERE weighing_code = 'T2'").arg(today)},
        {"a producer of the same name", "UPDATE weighings SET farmer_id = 3 WHERE weighing_code = 'T1'"},
        {"a producer that does not exist", "UPDATE weighings SET farmer_id = 99 WHERE weighing_code = 'T1'"},
        {"no producer", "UPDATE weighings SET farmer_id = NULL WHERE weighing_code = 'T2'"},
        {"a producer id written as text", "UPDATE weighings SET farmer_id = 'abc' WHERE weighing_code = 'T2'"},
        {"a product sold by the tonne", "UPDATE weighings SET product_id = 2 WHERE weighing_code = 'T1'"},
        {"no product", "UPDATE weighings SET product_id = NULL WHERE weighing_code = 'T1'"},
        {"a price removed", "UPDATE weighings SET product_price = NULL WHERE weighing_code = 'T1'"},
        {"a refracted weight removed", "UPDATE weighings SET refracted_weight = NULL WHERE weighing_code = 'T1'"},
        {"a refraction to 0", "UPDATE weighings SET refraction = 0 WHERE weighing_code = 'T1'"},
        {"a refraction removed", "UPDATE weighings SET refraction = NULL WHERE weighing_code = 'T3'"},
        {"columns the figures do not read", "UPDATE weighings SET license_plate = 'AB-1', updated_at = 5, id = 500 WHERE weighing_code = 'T1'"},
        {"a completed weighing deleted", "DELETE FROM weighings WHERE weighing_code = 'T2'"},
        {"a weighing replaced by its id", "INSERT OR REPLACE INTO weighings (id, weighing_code, status) SELECT id, 'R', 'in_progress' FROM weighings WHERE weighing_code = 'T1'"},
        {"a weighing replaced by its code", QStringLiteral("REPLACE INTO weighings (weighing_code, status, net_weight, weighing_date2, product_id) VALUES ('T2', 'completed', 3.5, %1, 3)").arg(today)},
        {"an insert skipped on its code", "INSERT OR IGNORE INTO weighings (weighing_code, status, net_weight) VALUES ('T1', 'completed', 5)"},
        {"an insert skipped, then another", "INSERT OR IGNORE INTO weighings (weighing_code, status) VALUES ('T1', 'cancelled'); "
                                            "INSERT INTO weighings (weighing_code, status) VALUES ('N2', 'cancelled')"},
        {"an upsert on a code", "INSERT INTO weighings (weighing_code, status, net_weight) VALUES ('T1', 'completed', 5) "
                                "ON CONFLICT (weighing_code) DO UPDATE SET net_weight = 9"},
        {"a code changed over another weighing's", "UPDATE OR REPLACE weighings SET weighing_code = 'T2' WHERE weighing_code = 'P'"},
        {"an id changed over another weighing's", "UPDATE OR REPLACE weighings SET id = (SELECT id FROM weighings WHERE weighing_code = 'T3') "
                                                  "WHERE weighing_code = 'T4'"},
        {"every weighing deleted", "DELETE FROM weighings"},
        {"a producer renamed", "UPDATE farmers SET name = 'Yao' WHERE id = 1"},
        {"a producer deleted", "DELETE FROM farmers WHERE id = 2"},
        {"a product's unit changed", "UPDATE products SET unit = 'g' WHERE id = 3"},
        {"a product deleted", "DELETE FROM products WHERE id = 1"},
    };
    for (const RawWrite &write : writes) {
        SCOPED_TRACE(write.name);
        // The totals are not cleared by hand: the triggers have to take them down as the weighings
        // go, so anything left from the previous case would show up in the comparison.
        raw->execute("DELETE FROM weighings; DELETE FROM farmers; DELETE FROM products;");
        raw->execute(base);
        raw->execute(write.sql);
        // The returned figures are not needed here. The call has to come before the refill, while
        // the table still holds what the triggers kept.
        statisticsBothWays();
        // Kept in a variable because the refill below overwrites the table, and the order in which
        // a macro's arguments are evaluated is not something to rely on.
        const QString kept = totalsText();
        EXPECT_EQ(kept, refilledTotalsText());
    }
    // A bucket that has lost its last weighing has no row at all, rather than a row of zeros.
    EXPECT_EQ(raw->scalar("SELECT COUNT(*) FROM weighing_totals WHERE weighings = 0").toInt(), 0);
}

// Where the previous test applies one write to a known base, this one lets 400 writes pile up, so
// an error left by one step is carried into the later checks.
TEST_F(StatisticsTotalsTest, RandomRawWritesKeepTheTotalsThoseThatAddingEveryWeighingAgainGives)
{
    // The clock and both seeds are fixed, so a failing run can be repeated with the same build.
    clock->set(at(2025, 6, 16, 9, 15));
    RandomWeighingHistory::fill(filePath, clock->now(), 400, 20251218u);
    QRandomGenerator random(20251218u);
    // The values are SQL literals that already carry their quotes, and they go into the statements
    // as they are.
    const auto pick = [&random](const QStringList &values) { return values[int(random.bounded(int(values.size())))]; };
    // 'completed' appears twice to make it more likely, as completed weighings are the ones that
    // feed the weight totals; the empty and unknown statuses must be tolerated.
    const QStringList statuses = {"'completed'", "'completed'", "'in_progress'", "'cancelled'", "''", "'unknown'"};
    // Includes local midnight and the second before it, which belong to different days, a date
    // three days ahead, a real number and a text.
    const QStringList dates = {"NULL", QString::number(secondsAt(0)), QString::number(secondsAt(-86400)),
                               QString::number(clock->now().date().startOfDay().toSecsSinceEpoch()),
                               QString::number(clock->now().date().startOfDay().toSecsSinceEpoch() - 1),
                               QString::number(secondsAt(-20 * 86400)), QString::number(secondsAt(3 * 86400)), "1.5e9", "'x'"};
    // Also used for refractions, refracted weights and prices. It mixes null, zero, a negative,
    // half a gram, a number stored as text and the largest double below 0.5.
    const QStringList weights = {"NULL", "0", "12.5", "1000.0005", "0.0005", "-3.25", "987654.321", "'7.5'", "0.49999999999999994"};
    // Beside plausible ids there are a null, a text and a fraction, which SQLite accepts in a
    // loosely typed column.
    const QStringList ids = {"NULL", "1", "2", "3", "5", "7", "999", "'abc'", "2.5"};
    const QStringList columns = {"status", "weighing_date2", "net_weight", "refraction", "refracted_weight", "farmer_id", "product_id",
                                 "product_price"};
    for (int step = 1; step <= 400; ++step) {
        // Gives 1 to 420 while the history starts with 400 weighings, so some updates and deletes
        // match no row and must change nothing.
        const qint64 id = 1 + qint64(random.bounded(420));
        // Of the five outcomes, 4 replaces, 0 inserts, 1 deletes, and both 2 and 3 update, so
        // updates come up twice as often as each of the others.
        switch (random.bounded(5)) {
        case 4:
            // The id and the code are drawn separately, and both are unique, so one statement can
            // push out two different weighings. The code is padded to six digits: 42 gives
            // R-000042.
            raw->execute(QStringLiteral("INSERT OR REPLACE INTO weighings (id, weighing_code, status, weighing_date2, net_weight) "
                                        "VALUES (%1, 'R-%2', %3, %4, %5)")
                             .arg(id)
                             .arg(random.bounded(420), 6, 10, QLatin1Char('0'))
                             .arg(pick(statuses), pick(dates), pick(weights)));
            break;
        case 0:
            // The step number makes each of these codes different from the others, so the inserts
            // do not clash among themselves.
            raw->execute(QStringLiteral("INSERT INTO weighings (weighing_code, status, weighing_date2, net_weight, refraction, "
                                        "refracted_weight, farmer_id, product_id, product_price) VALUES ('X-%1', %2, %3, %4, %5, %6, %7, %8, %9)")
                             .arg(step)
                             .arg(pick(statuses), pick(dates), pick(weights), pick(weights), pick(weights), pick(ids), pick(ids),
                                  pick(weights)));
            break;
        case 1: raw->execute(QStringLiteral("DELETE FROM weighings WHERE id = %1").arg(id)); break;
        default: {
            const QString column = pick(columns);
            // Picks literals that suit the column; whatever is not a status, a date or an id draws
            // from the weights.
            const QStringList &values = column == "status"                                          ? statuses
                : column == "weighing_date2"                                                          ? dates
                : column == "farmer_id" || column == "product_id"                                     ? ids
                                                                                                      : weights;
            raw->execute(QStringLiteral("UPDATE weighings SET %1 = %2 WHERE id = %3").arg(column, pick(values)).arg(id));
        }
        }
        // The figures are compared eight times over the 400 steps, which narrows a failure down to
        // a span of 50 writes.
        if (step % 50 == 0) {
            SCOPED_TRACE(step);
            statisticsBothWays();
        }
    }
    // Read before the refill replaces the table's content.
    const QString kept = totalsText();
    EXPECT_EQ(kept, refilledTotalsText());
}
