/*
 * Opens a database file and brings its schema to currentVersion, using SQLite's user_version as
 * the record of where the file stands. A file at version 0 gets its tables created, an older one
 * goes through the upgrade steps, and a newer one is refused before anything is written. Both
 * kinds of change run through inTransaction, which commits the new version number together with
 * the schema.
 */
#include "core/database/schema_migrator.h"

#include "core/database/database_exception.h"
#include "core/database/sqlite_connection.h"
#include "core/database/tables/companies_table.h"
#include "core/database/tables/company_settings_table.h"
#include "core/database/tables/farmers_table.h"
#include "core/database/tables/products_table.h"
#include "core/database/tables/serial_port_settings_table.h"
#include "core/database/tables/users_table.h"
#include "core/database/tables/weighing_containers_table.h"
#include "core/database/tables/weighings_table.h"

#include <QDir>
#include <QFileInfo>

void SchemaMigrator::open(SqliteConnection &connection, const QString &filePath)
{
    // A connection that is already open is left alone and is not migrated again.
    if (connection.isOpen()) {
        return;
    }
    // SQLite creates a missing file but not its missing folder.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    connection.open(filePath);
    try {
        migrate(connection);
    } catch (...) {
        // Without the close, a second call would take the early return above and leave the caller
        // on a file that was not migrated.
        connection.close();
        throw;
    }
}

void SchemaMigrator::migrate(SqliteConnection &connection)
{
    // SQLite reports 0 for a file whose user_version was never set, which includes a new one.
    const int version = connection.userVersion();
    if (version > currentVersion) {
        throw DatabaseException(
            QStringLiteral("The database file was written by a newer version of Tarvelo (schema version %1; this "
                           "version reads up to %2). It was left unchanged.")
                .arg(version)
                .arg(currentVersion));
    }
    if (version == currentVersion) {
        return;
    }
    if (version <= 0) {
        inTransaction(connection, version, [](SqliteConnection &c, int) { createTables(c); });
    } else {
        inTransaction(connection, version, &SchemaMigrator::upgrade);
    }
}

void SchemaMigrator::createTables(SqliteConnection &connection)
{
    for (const char *statement :
         {CompaniesTable::createStatement, UsersTable::createStatement, FarmersTable::createStatement,
          ProductsTable::createStatement, WeighingsTable::createStatement, WeighingContainersTable::createStatement,
          CompanySettingsTable::createStatement, SerialPortSettingsTable::createStatement}) {
        connection.execute(statement);
    }
}

// Steps run in ascending order and add up: a file at version 3 skips the first two blocks and runs
// the last two. A new step goes at the end, with currentVersion raised and the CREATE statements
// brought in line.
void SchemaMigrator::upgrade(SqliteConnection &connection, int from)
{
    if (from < 2) {
        // Producers had a first and a last name and get a single name.
        connection.execute("ALTER TABLE farmers ADD COLUMN name TEXT NOT NULL DEFAULT ''");
        // COALESCE is needed because joining NULL to a text gives NULL, which the NOT NULL column
        // would reject. The copy must come before the two drops.
        connection.execute("UPDATE farmers SET name = COALESCE(first_name, '') || ' ' || COALESCE(last_name, '')");
        connection.execute("ALTER TABLE farmers DROP COLUMN first_name");
        connection.execute("ALTER TABLE farmers DROP COLUMN last_name");
    }
    if (from < 3) {
        // Runs the current statement, so files from versions 1 and 2 get the table with its
        // present columns; a later step that adds one must allow for that.
        connection.execute(WeighingContainersTable::createStatement);
    }
    if (from < 4) {
        // The output port of the scale link.
        connection.execute("ALTER TABLE serial_port_settings ADD COLUMN output_type TEXT NOT NULL DEFAULT 'screen'");
        connection.execute("ALTER TABLE serial_port_settings ADD COLUMN output_port_name TEXT NOT NULL DEFAULT ''");
        connection.execute("ALTER TABLE serial_port_settings ADD COLUMN output_baud_rate INTEGER NOT NULL DEFAULT 9600");
        connection.execute("ALTER TABLE serial_port_settings ADD COLUMN output_data_bits INTEGER NOT NULL DEFAULT 8");
        connection.execute("ALTER TABLE serial_port_settings ADD COLUMN output_parity TEXT NOT NULL DEFAULT 'none'");
        connection.execute("ALTER TABLE serial_port_settings ADD COLUMN output_stop_bits INTEGER NOT NULL DEFAULT 1");
    }
    if (from < 5) {
        // Roles replace the administrator flag; is_admin stays in the table, unread.
        connection.execute("ALTER TABLE users ADD COLUMN role TEXT NOT NULL DEFAULT 'operator'");
        // Everyone starts as operator through the column default, then the flagged users are
        // raised.
        connection.execute("UPDATE users SET role = 'admin' WHERE is_admin = 1");
    }
}

void SchemaMigrator::inTransaction(SqliteConnection &connection, int from, void (*change)(SqliteConnection &, int))
{
    // Takes the write lock at once, not at the first write.
    connection.execute("BEGIN IMMEDIATE");
    try {
        change(connection, from);
        // user_version is part of the transaction, so a rollback restores it along with the
        // tables.
        connection.execute("PRAGMA user_version = " + std::to_string(currentVersion));
        connection.execute("COMMIT");
    } catch (const std::exception &error) {
        try {
            connection.execute("ROLLBACK");
        } catch (const DatabaseException &) {
            // SQLite may have rolled back already; the file is as it was either way.
        }
        if (from <= 0) {
            // Rethrows the original error, since the inner handler has ended by then; only
            // upgrades get the message with both versions.
            throw;
        }
        throw DatabaseException(QStringLiteral("Upgrading the database from version %1 to %2 failed: %3")
                                    .arg(from)
                                    .arg(currentVersion)
                                    .arg(QString::fromUtf8(error.what())));
    }
}
