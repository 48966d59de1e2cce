/*
 * Checks the schema that AppDatabase gives a new file and what a later opening does to an existing
 * one. Each test works through database() and then looks at the same file through raw(), so the
 * checks do not depend on AppDatabase's own reading code. expectedTables() holds the expected
 * columns and constraints, and columnsOf() brings the real columns into the same text form. The
 * order of calls matters after reopen(): the file is opened by the first query that follows, so
 * whatever a test prepares or records must come between the two.
 */
#include "database/database_fixture.h"

#include "features/weighings/data/queries/weighings_readings.h"

namespace {

// SQLite reports a default as the text of its expression, not as a value. The comparison is
// therefore by text, and another spacing or letter case in the schema fails it even if the result
// is the same.
const QString createdAtDefault = QStringLiteral("CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)");

// Each column as "name type notnull default pk", as PRAGMA table_info reports it.
QStringList columnsOf(RawDatabaseFile &file, const QString &table)
{
    QStringList columns;
    // Each row holds position, name, type, notnull, default and pk. The position at index 0 is
    // left out, because the order of the list already carries it.
    for (const auto &row : file.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
        // A required flag that defaults to 1 reads "is_active INTEGER 1 1 0". A missing default
        // becomes "-", which keeps it apart from an empty text default, reported with its quotes
        // as ''. Passing all values to one arg() call fills the markers in a single pass, so a
        // marker inside a value is not replaced.
        columns.append(QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(row[1].toString(), row[2].toString(), row[3].toString(),
                                row[4].isNull() ? QStringLiteral("-") : row[4].toString(), row[5].toString()));
    }
    return columns;
}

struct ExpectedTable {
    QString name;
    QStringList columns;
    QStringList constraints; // fragments of the CREATE TABLE text
};

// The order of this list is itself an expectation, as the first test compares it with the order of
// the tables in the file. Tables named in a REFERENCES clause stand before the table that refers
// to them. A new column must be added at its exact place, since the column lists are compared
// whole.
QList<ExpectedTable> expectedTables()
{
    // The columns that several tables share are written once. notnull is 1 and pk is 1 here; the
    // primary key has no default, hence the dash.
    const QString id = QStringLiteral("id INTEGER 1 - 1");
    const QString remoteId = QStringLiteral("remote_id TEXT 0 - 0");
    const QString syncStatus = QStringLiteral("sync_status TEXT 1 'pending' 0");
    // The marker takes the default's expression, so the finished text ends in the expression
    // followed by 0 for "not part of the primary key".
    const QString createdAt = QStringLiteral("created_at INTEGER 1 %1 0").arg(createdAtDefault);
    const QString updatedAt = QStringLiteral("updated_at INTEGER 0 - 0");
    const QString autoincrement = QStringLiteral("\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT");
    const QString isActiveCheck = QStringLiteral("CHECK (\"is_active\" IN (0, 1))");
    return {
        {"companies",
         {id, remoteId, "company_name TEXT 1 - 0", "manager_last_name TEXT 0 - 0", "manager_first_name TEXT 0 - 0",
          "phone TEXT 1 - 0", "email TEXT 0 - 0", "address TEXT 0 - 0", syncStatus, createdAt, updatedAt},
         {autoincrement, "\"phone\" TEXT NOT NULL UNIQUE"}},
        {"users",
         {id, remoteId, "username TEXT 1 - 0", "password_hash TEXT 1 - 0", "role TEXT 1 'operator' 0",
          "is_active INTEGER 1 1 0", "company_id INTEGER 0 - 0", syncStatus, createdAt, updatedAt,
          "last_login INTEGER 0 - 0"},
         {autoincrement, "\"username\" TEXT NOT NULL UNIQUE", isActiveCheck, "REFERENCES companies (id)"}},
        {"farmers",
         {id, remoteId, "name TEXT 1 - 0", "phone TEXT 0 - 0", "address TEXT 0 - 0", syncStatus, createdAt, updatedAt},
         {autoincrement}},
        {"products",
         {id, remoteId, "name TEXT 1 - 0", "code TEXT 0 - 0", "unit_price REAL 0 - 0", "unit TEXT 1 'kg' 0",
          "is_active INTEGER 1 1 0", syncStatus, createdAt, updatedAt},
         {autoincrement, isActiveCheck}},
        {"weighings",
         {id, remoteId, "weighing_code TEXT 1 - 0", "weighing_date1 INTEGER 0 - 0", "weight1 REAL 0 - 0",
          "weighing_date2 INTEGER 0 - 0", "weight2 REAL 0 - 0", "net_weight REAL 0 - 0", "refraction REAL 0 - 0",
          "refracted_weight REAL 0 - 0", "movement TEXT 0 - 0", "origin TEXT 0 - 0", "representative TEXT 0 - 0",
          "transporter TEXT 0 - 0", "container TEXT 0 - 0", "license_plate TEXT 0 - 0",
          "document_reference TEXT 0 - 0", "farmer_id INTEGER 0 - 0", "user_id INTEGER 0 - 0",
          "product_id INTEGER 0 - 0", "product_price REAL 0 - 0", "status TEXT 1 'in_progress' 0",
          "cancellation_reason TEXT 0 - 0", syncStatus, createdAt, updatedAt},
         {autoincrement, "\"weighing_code\" TEXT NOT NULL UNIQUE", "REFERENCES farmers (id)", "REFERENCES users (id)",
          "REFERENCES products (id)"}},
        {"weighing_containers",
         {id, remoteId, "name TEXT 1 - 0", "description TEXT 0 - 0", "tare_weight REAL 1 0.0 0",
          "is_active INTEGER 1 1 0", syncStatus, createdAt, updatedAt},
         {autoincrement, isActiveCheck}},
        {"company_settings",
         {id, "name TEXT 1 '' 0", "phone TEXT 1 '' 0", "po_box TEXT 1 '' 0", "address TEXT 1 '' 0", "city TEXT 1 '' 0",
          "country TEXT 1 '' 0", "email TEXT 1 '' 0", "logo_path TEXT 0 - 0", updatedAt},
         {autoincrement}},
        {"serial_port_settings",
         {id, "port_name TEXT 1 '' 0", "baud_rate INTEGER 1 9600 0", "data_bits INTEGER 1 8 0",
          "parity TEXT 1 'none' 0", "stop_bits INTEGER 1 1 0", "is_active INTEGER 1 0 0",
          "output_type TEXT 1 'screen' 0", "output_port_name TEXT 1 '' 0", "output_baud_rate INTEGER 1 9600 0",
          "output_data_bits INTEGER 1 8 0", "output_parity TEXT 1 'none' 0", "output_stop_bits INTEGER 1 1 0",
          updatedAt},
         {autoincrement, isActiveCheck}},
        // Capture rule of the station
        {"capture_settings",
         {"id INTEGER 1 - 1", "capture_rule TEXT 1 'any' 0", "stable_window_ms INTEGER 1 1000 0",
          "stable_tolerance_kg REAL 1 1.0 0"},
         {"CHECK (\"id\" = 1)", "CHECK (\"capture_rule\" IN ('any', 'indicator', 'motionless'))",
          "CHECK (\"stable_window_ms\" > 0)", "CHECK (\"stable_tolerance_kg\" > 0)"}},
    };
}

using SchemaTest = DatabaseFixture;

TEST_F(SchemaTest, aFreshFileGetsTheEightTablesInOrderWithTheirExactColumns)
{
    // Waiting for a query first makes sure that the file has been opened and its tables created
    // before raw() looks at them. The empty list also shows that a new file starts without
    // producers.
    EXPECT_TRUE(wait(database().getAllFarmers()).isEmpty());

    QStringList tableOrder;
    // The name filter leaves out SQLite's own tables, such as sqlite_sequence, which AUTOINCREMENT
    // brings into being. In a new file the rowid order of sqlite_master follows the order of
    // creation.
    for (const auto &row : raw().rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                      "ORDER BY rowid")) {
        tableOrder.append(row[0].toString());
    }
    QStringList expectedOrder;
    for (const auto &table : expectedTables()) {
        expectedOrder.append(table.name);
    }
    // Then the weighing journal, the tickets handed out and the statistics' totals.
    expectedOrder.append(QStringLiteral("weighing_journal"));
    expectedOrder.append(QStringLiteral("ticket_issues"));
    expectedOrder.append(QStringLiteral("weighing_totals"));
    EXPECT_EQ(tableOrder, expectedOrder);
    // The journal is not part of expectedTables(), so its columns are compared here, in the same
    // "name type notnull default pk" form.
    EXPECT_EQ(columnsOf(raw(), QStringLiteral("weighing_journal")),
              QStringList({"id INTEGER 1 - 1", "weighing_id INTEGER 1 - 0", "kind TEXT 1 - 0", "weight REAL 0 - 0",
                           "source TEXT 0 - 0", "frame TEXT 0 - 0", "reason TEXT 0 - 0", "user_id INTEGER 0 - 0",
                           "recorded_at INTEGER 1 - 0", "row_state TEXT 1 - 0", "digest TEXT 1 - 0"}));

    for (const auto &table : expectedTables()) {
        // Names the table in each failure message of this round, as the expectations below are the
        // same for all tables.
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_EQ(columnsOf(raw(), table.name), table.columns);
        // sqlite_master keeps the CREATE TABLE text with its quotes and spacing, which is why the
        // fragments can be searched for literally.
        const QString sql = raw().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table.name)).toString();
        for (const auto &fragment : table.constraints) {
            EXPECT_TRUE(sql.contains(fragment)) << fragment.toStdString() << " missing in " << sql.toStdString();
        }
        // Creating the schema adds no rows, not even to the settings tables.
        EXPECT_EQ(raw().scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table.name)).toInt(), 0);
    }
    // user_version is a number that SQLite stores in the file for the application's own use. A new
    // file must carry the current one from the start.
    EXPECT_EQ(raw().scalar("PRAGMA user_version").toInt(), AppDatabase::schemaVersion);
    // Plain indexes only: the weighings list's order, the
    // statistics' index (and the pending weighings), the home page's second weighing date and its latest
    // pending weighings; the triggers that keep the statistics' totals; no view.
    EXPECT_EQ(raw().scalar("SELECT group_concat(name) FROM sqlite_master WHERE type IN ('index', 'trigger', 'view') "
                           "AND name NOT LIKE 'sqlite_autoindex%'").toString(),
              QStringLiteral("weighing_journal_weighing,weighing_journal_manual,ticket_issues_weighing,"
                             "weighing_totals_insert_replacing,weighing_totals_insert,weighing_totals_update,"
                             "weighing_totals_key_update_replacing,weighing_totals_key_update,weighing_totals_delete,"
                             "weighings_list_order,weighings_statistics,"
                             "weighings_weighing_date2,weighings_pending"));
}

// Sends rows that break one CHECK each and expects SQLite itself to refuse them. The inserts go
// through raw(), so no code of AppDatabase can stop a value first.
TEST_F(SchemaTest, checkConstraintsRefuseBooleansOtherThanZeroAndOne)
{
    // The tables must exist before the inserts; otherwise the error would be about a missing table
    // instead of a CHECK.
    wait(database().getAllUsers());
    // Each insert fills the required columns that have no default, so the CHECK is the only rule
    // it breaks. The capture rows without an id would get 1 in an empty table, which passes CHECK
    // ("id" = 1) and leaves the named column as the one at fault.
    for (const char *statement : {"INSERT INTO users (username, password_hash, is_active) VALUES ('a', 'h', 2)",
                                  "INSERT INTO products (name, is_active) VALUES ('Cacao', -1)",
                                  "INSERT INTO weighing_containers (name, is_active) VALUES ('Sac', 5)",
                                  "INSERT INTO serial_port_settings (is_active) VALUES (3)",
                                  // Capture rule of the station
                                  "INSERT INTO capture_settings (id) VALUES (2)",
                                  "INSERT INTO capture_settings (capture_rule) VALUES ('sometimes')",
                                  "INSERT INTO capture_settings (stable_window_ms) VALUES (0)",
                                  "INSERT INTO capture_settings (stable_tolerance_kg) VALUES (-1.0)"}) {
        SCOPED_TRACE(statement);
        // The error text is compared, not just its presence, because a NOT NULL or UNIQUE failure
        // would also refuse the row.
        EXPECT_TRUE(raw().tryExecute(QString::fromUtf8(statement)).contains("CHECK constraint failed"));
    }
    // Counts cannot be negative, so a sum of 0 means that each of these tables is still empty.
    EXPECT_EQ(raw().scalar("SELECT (SELECT COUNT(*) FROM users) + (SELECT COUNT(*) FROM products) + "
                           "(SELECT COUNT(*) FROM weighing_containers) + (SELECT COUNT(*) FROM serial_port_settings)")
                  .toInt(),
              0);
}

TEST_F(SchemaTest, aSecondOpeningLeavesAnUpToDateFileAsItIs)
{
    // Gives the dump a row of content, so a rewrite of existing data would show up as well as a
    // change of the schema.
    wait(database().insertFarmer({.name = QString("Awa")}));
    reopen();
    // Taken after reopen() but before the next query, which is what opens the file again. Taken
    // later, it would already include any change made by that opening.
    const QString before = raw().dump();
    EXPECT_EQ(wait(database().getAllFarmers()).size(), 1);
    // Compares user_version, all schema text and all rows at once, since dump() covers the three.
    EXPECT_EQ(raw().dump(), before);
}

// Earlier versions indexed the weighings' status, producer and product alone; the statistics' and
// the list's indexes serve the same searches, so the next opening drops them, and the pending
// weighings and the list's producers and products are still found.
TEST_F(SchemaTest, indexesThatNothingNeedsGoAtTheNextOpening)
{
    const qint64 farmer = wait(database().insertFarmer({.name = QString("Awa")}));
    const qint64 product = wait(database().insertProduct({.name = QString("Cacao")}));
    // Links one weighing to the producer and the product, so the readings at the end have exactly
    // one of each to find.
    wait(database().insertWeighing({.weighingCode = QString("20250305-0001"), .weight1 = 1200.0, .farmerId = farmer,
                                    .productId = product, .status = QString("in_progress")}));
    reopen();
    // The indexes are put in by hand while the file waits for its next opening, which gives it the
    // state of an older file.
    raw().execute(QStringLiteral("CREATE INDEX weighings_status ON weighings (status); "
                                 "CREATE INDEX weighings_farmer ON weighings (farmer_id); "
                                 "CREATE INDEX weighings_product ON weighings (product_id)"));
    // This first query after reopen() opens the file and so triggers the removal; its result shows
    // that the pending weighing is still found.
    EXPECT_EQ(wait(database().getWeighingsInProgress()).size(), 1);
    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('weighings_status', 'weighings_farmer', "
                           "'weighings_product')").toInt(),
              0);
    // SQLite refuses a query that demands a dropped index by name with INDEXED BY, so running this
    // reading after the removal shows that it does not rely on one.
    const WeighingsOverviewRows overview = wait(WeighingsReadings(database()).getWeighingsOverview());
    EXPECT_EQ(overview.farmerNames, QStringList{QStringLiteral("Awa")});
    EXPECT_EQ(overview.productNames, QStringList{QStringLiteral("Cacao")});
}

} // namespace
