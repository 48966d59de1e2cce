#include "core/database/schema/schema_migrator.h"

#include "core/database/schema/tables/companies_table.h"
#include "core/database/schema/tables/company_settings_table.h"
#include "core/database/schema/tables/farmers_table.h"
#include "core/database/schema/tables/products_table.h"
#include "core/database/schema/tables/serial_port_settings_table.h"
#include "core/database/schema/tables/ticket_issues_table.h"
#include "core/database/schema/tables/users_table.h"
#include "core/database/schema/tables/weighing_containers_table.h"
#include "core/database/schema/tables/weighings_table.h"
#include "core/database/sqlite/database_file.h"
#include "core/database/sqlite/database_open_exception.h"
#include "core/database/sqlite/sqlite_connection.h"
// Capture rule of the station
#include "core/database/schema/tables/capture_settings_table.h"
// The weighing journal
#include "core/database/journal/weighing_journal.h"
#include "core/database/schema/tables/weighing_journal_table.h"
// The statistics' totals
#include "core/database/schema/tables/weighing_totals_table.h"

#include <QDateTime>

#include <QDir>
#include <QFileInfo>

void SchemaMigrator::open(SqliteConnection &connection, const QString &filePath)
{
    if (connection.isOpen()) {
        return;
    }
    DatabaseFile::prepare(filePath);
    try {
        connection.open(filePath);
        DatabaseFile::checkWritable(filePath, connection.isReadOnly());
        migrate(connection);
    } catch (const DatabaseOpenException &) {
        connection.close();
        throw;
    } catch (const DatabaseException &error) {
        connection.close();
        throw DatabaseOpenException({DatabaseFile::reasonFor(error.code(), filePath), filePath, error.message()}, error.code());
    }
}

void SchemaMigrator::migrate(SqliteConnection &connection)
{
    const int version = connection.userVersion();
    if (version > currentVersion) {
        throw DatabaseOpenException({DatabaseOpenFailure::Reason::newerVersion, connection.filePath(),
                                     QStringLiteral("version %1 du fichier, cette version de Tarvelo lit jusqu'a la version "
                                                    "%2 ; le fichier n'a pas ete modifie")
                                         .arg(version)
                                         .arg(currentVersion)});
    }
    if (version <= 0) {
        inTransaction(connection, version, [](SqliteConnection &c, int) { createTables(c); });
    } else if (version < currentVersion) {
        inTransaction(connection, version, &SchemaMigrator::upgrade);
    }
    addIndexes(connection);
}

// Indexes change no column: a file of any version opens as before, and one made by an older
// Tarvelo gets them at its next open. They only make reads faster, so a file where one cannot be
// made still opens.
void SchemaMigrator::addIndexes(SqliteConnection &connection)
{
    try {
        // Each index lengthens every write and the check of every backup. Files of earlier versions
        // have three that nothing needs any more: the status alone (the statistics' index starts
        // with it and serves the same searches), and the producer and the product (the list filters
        // and names its producers and products from its own index; in a long history these two are
        // in no order the table's walk follows, and comparing them with the table took nearly half
        // of a backup's check).
        for (const char *unused : {"weighings_status", "weighings_farmer", "weighings_product"}) {
            connection.execute(std::string("DROP INDEX IF EXISTS \"") + unused + "\"");
        }
        // The weighings list: its order and period in one walk of an index that also holds what
        // it filters and adds up.
        connection.execute("CREATE INDEX IF NOT EXISTS \"weighings_list_order\" ON \"weighings\" "
                           "(COALESCE(\"weighing_date2\", \"weighing_date1\") DESC, \"id\", \"status\", "
                           "\"farmer_id\", \"product_id\", \"net_weight\")");
    } catch (const DatabaseException &) {
    }
    // The pending weighings, a few among a long history, are counted on ranges of this index (the
    // home page). The statistics once read their totals from it; they now come from
    // weighing_totals, and its other columns only cost writes and backups' checks.
    try {
        connection.execute("CREATE INDEX IF NOT EXISTS \"weighings_statistics\" ON \"weighings\" (\"status\", \"id\", "
                           "\"weighing_date2\", \"net_weight\", \"refraction\", \"farmer_id\", \"product_id\")");
    } catch (const DatabaseException &) {
    }
    try {
        // Home page: today's completed weighings and the latest ones, by their second weighing date.
        connection.execute("CREATE INDEX IF NOT EXISTS \"weighings_weighing_date2\" ON \"weighings\" (\"weighing_date2\")");
    } catch (const DatabaseException &) {
    }
    try {
        // Home page: the latest pending weighings, read from the few pending rows in their order.
        connection.execute(std::string("CREATE INDEX IF NOT EXISTS \"weighings_pending\" ON \"weighings\" (\"weighing_date1\" DESC) WHERE ")
                           + WeighingsTable::pendingCondition);
    } catch (const DatabaseException &) {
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
    // Capture rule of the station
    connection.execute(CaptureSettingsTable::createStatement);
    // The weighing journal.
    WeighingJournalTable::create(connection);
    // Weighing tickets handed out
    connection.execute(TicketIssuesTable::createStatement);
    connection.execute(TicketIssuesTable::indexStatement);
    // The statistics' totals, kept by triggers.
    WeighingTotalsTable::create(connection);
}

void SchemaMigrator::upgrade(SqliteConnection &connection, int from)
{
    if (from < 2) {
        // Producers had a first and a last name and get a single name.
        connection.execute("ALTER TABLE farmers ADD COLUMN name TEXT NOT NULL DEFAULT ''");
        connection.execute("UPDATE farmers SET name = COALESCE(first_name, '') || ' ' || COALESCE(last_name, '')");
        connection.execute("ALTER TABLE farmers DROP COLUMN first_name");
        connection.execute("ALTER TABLE farmers DROP COLUMN last_name");
    }
    if (from < 3) {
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
        connection.execute("UPDATE users SET role = 'admin' WHERE is_admin = 1");
    }
    if (from < 6) {
        // Capture rule of the station
        connection.execute(CaptureSettingsTable::createStatement);
        // The weighing journal, opened with the weighings as they stand.
        WeighingJournalTable::create(connection);
        WeighingJournal::appendOpeningEvents(connection, QDateTime::currentSecsSinceEpoch());
        // Weighing tickets handed out
        connection.execute(TicketIssuesTable::createStatement);
        connection.execute(TicketIssuesTable::indexStatement);
    }
    if (from < 7) {
        // The statistics' totals, kept by triggers from now on and added up from the weighings
        // already there, in the upgrade's transaction.
        WeighingTotalsTable::createAndFill(connection);
    }
}

void SchemaMigrator::inTransaction(SqliteConnection &connection, int from, void (*change)(SqliteConnection &, int))
{
    connection.execute("BEGIN IMMEDIATE");
    try {
        change(connection, from);
        connection.execute("PRAGMA user_version = " + std::to_string(currentVersion));
        connection.execute("COMMIT");
    } catch (const DatabaseException &error) {
        rollBack(connection);
        throw DatabaseOpenException(failureOf(connection, from, error), error.code());
    } catch (...) {
        rollBack(connection);
        throw;
    }
}

void SchemaMigrator::rollBack(SqliteConnection &connection)
{
    try {
        connection.execute("ROLLBACK");
    } catch (const DatabaseException &) {
        // SQLite may have rolled back already; the file is as it was either way.
    }
}

DatabaseOpenFailure SchemaMigrator::failureOf(const SqliteConnection &connection, int from, const DatabaseException &error)
{
    DatabaseOpenFailure failure{DatabaseFile::reasonFor(error.code(), connection.filePath()), connection.filePath(),
                                error.message()};
    if (from > 0) {
        if (failure.reason == DatabaseOpenFailure::Reason::unusable) {
            failure.reason = DatabaseOpenFailure::Reason::upgradeFailed;
        }
        failure.detail = QStringLiteral("la mise a jour de la version %1 a la version %2 a echoue : %3")
                             .arg(from)
                             .arg(currentVersion)
                             .arg(error.message());
    }
    return failure;
}
