#include "core/database/schema/tables/companies_table.h"
#include "database/database_fixture.h"

#include <QFile>
// The weighing journal
#include "features/integrity/data/weighing_journal_verifier.h"
#include "support/file_size_limit.h"
// The statistics' totals
#include "core/database/journal/weighing_journal.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/sqlite_transaction.h"
#include "support/random_weighing_history.h"

#include <map>

namespace {

// Tables that kept their shape through every version.
const char *const unchangedTables = R"sql(
CREATE TABLE "companies" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" TEXT NULL,
  "company_name" TEXT NOT NULL, "manager_last_name" TEXT NULL, "manager_first_name" TEXT NULL,
  "phone" TEXT NOT NULL UNIQUE, "email" TEXT NULL, "address" TEXT NULL,
  "sync_status" TEXT NOT NULL DEFAULT 'pending',
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "updated_at" INTEGER NULL);
CREATE TABLE "products" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" TEXT NULL, "name" TEXT NOT NULL,
  "code" TEXT NULL, "unit_price" REAL NULL, "unit" TEXT NOT NULL DEFAULT 'kg',
  "is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)), "sync_status" TEXT NOT NULL DEFAULT 'pending',
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "updated_at" INTEGER NULL);
CREATE TABLE "weighings" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" TEXT NULL,
  "weighing_code" TEXT NOT NULL UNIQUE, "weighing_date1" INTEGER NULL, "weight1" REAL NULL, "weighing_date2" INTEGER NULL,
  "weight2" REAL NULL, "net_weight" REAL NULL, "refraction" REAL NULL, "refracted_weight" REAL NULL, "movement" TEXT NULL,
  "origin" TEXT NULL, "representative" TEXT NULL, "transporter" TEXT NULL, "container" TEXT NULL,
  "license_plate" TEXT NULL, "document_reference" TEXT NULL, "farmer_id" INTEGER NULL REFERENCES farmers (id),
  "user_id" INTEGER NULL REFERENCES users (id), "product_id" INTEGER NULL REFERENCES products (id),
  "product_price" REAL NULL, "status" TEXT NOT NULL DEFAULT 'in_progress', "cancellation_reason" TEXT NULL,
  "sync_status" TEXT NOT NULL DEFAULT 'pending',
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "updated_at" INTEGER NULL);
CREATE TABLE "company_settings" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL DEFAULT '',
  "phone" TEXT NOT NULL DEFAULT '', "po_box" TEXT NOT NULL DEFAULT '', "address" TEXT NOT NULL DEFAULT '',
  "city" TEXT NOT NULL DEFAULT '', "country" TEXT NOT NULL DEFAULT '', "email" TEXT NOT NULL DEFAULT '',
  "logo_path" TEXT NULL, "updated_at" INTEGER NULL);
)sql";

// Before roles, users carried an administrator flag.
const char *const usersWithAdminFlag = R"sql(
CREATE TABLE "users" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" TEXT NULL,
  "username" TEXT NOT NULL UNIQUE, "password_hash" TEXT NOT NULL,
  "is_admin" INTEGER NOT NULL DEFAULT 0 CHECK ("is_admin" IN (0, 1)),
  "is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)), "company_id" INTEGER NULL REFERENCES companies (id),
  "sync_status" TEXT NOT NULL DEFAULT 'pending',
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)),
  "updated_at" INTEGER NULL, "last_login" INTEGER NULL);
INSERT INTO users (username, password_hash, is_admin) VALUES ('chef', 'h1', 1), ('kofi', 'h2', 0);
)sql";

// The three rows cover both names present, the first missing and the last missing, which are the
// cases the joining into one name has to handle.
const char *const farmersWithTwoNames = R"sql(
CREATE TABLE "farmers" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" TEXT NULL,
  "first_name" TEXT NULL, "last_name" TEXT NULL, "phone" TEXT NULL, "address" TEXT NULL,
  "sync_status" TEXT NOT NULL DEFAULT 'pending',
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "updated_at" INTEGER NULL);
INSERT INTO farmers (first_name, last_name, phone) VALUES ('Awa', 'Kone', '0700'), (NULL, 'Kone', NULL), ('Awa', NULL, NULL);
)sql";

const char *const farmersWithOneName = R"sql(
CREATE TABLE "farmers" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" TEXT NULL, "name" TEXT NOT NULL,
  "phone" TEXT NULL, "address" TEXT NULL, "sync_status" TEXT NOT NULL DEFAULT 'pending',
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "updated_at" INTEGER NULL);
INSERT INTO farmers (name) VALUES ('Yao');
)sql";

const char *const containers = R"sql(
CREATE TABLE "weighing_containers" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" TEXT NULL,
  "name" TEXT NOT NULL, "description" TEXT NULL, "tare_weight" REAL NOT NULL DEFAULT 0.0,
  "is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)), "sync_status" TEXT NOT NULL DEFAULT 'pending',
  "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "updated_at" INTEGER NULL);
INSERT INTO weighing_containers (name, tare_weight) VALUES ('Sac de jute', 0.8);
)sql";

// The speed of 4800 differs from the column default of 9600, so a row that was recreated from
// defaults instead of kept would show.
const char *const inputPortOnly = R"sql(
CREATE TABLE "serial_port_settings" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  "port_name" TEXT NOT NULL DEFAULT '', "baud_rate" INTEGER NOT NULL DEFAULT 9600, "data_bits" INTEGER NOT NULL DEFAULT 8,
  "parity" TEXT NOT NULL DEFAULT 'none', "stop_bits" INTEGER NOT NULL DEFAULT 1,
  "is_active" INTEGER NOT NULL DEFAULT 0 CHECK ("is_active" IN (0, 1)), "updated_at" INTEGER NULL);
INSERT INTO serial_port_settings (port_name, baud_rate, is_active) VALUES ('/dev/ttyUSB0', 4800, 1);
)sql";

// The output type 'repeater' differs from the default 'screen', so an upgrade that reset the
// output columns of a version 4 file would show.
const char *const inputAndOutputPorts = R"sql(
CREATE TABLE "serial_port_settings" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  "port_name" TEXT NOT NULL DEFAULT '', "baud_rate" INTEGER NOT NULL DEFAULT 9600, "data_bits" INTEGER NOT NULL DEFAULT 8,
  "parity" TEXT NOT NULL DEFAULT 'none', "stop_bits" INTEGER NOT NULL DEFAULT 1,
  "is_active" INTEGER NOT NULL DEFAULT 0 CHECK ("is_active" IN (0, 1)),
  "output_type" TEXT NOT NULL DEFAULT 'screen', "output_port_name" TEXT NOT NULL DEFAULT '',
  "output_baud_rate" INTEGER NOT NULL DEFAULT 9600, "output_data_bits" INTEGER NOT NULL DEFAULT 8,
  "output_parity" TEXT NOT NULL DEFAULT 'none', "output_stop_bits" INTEGER NOT NULL DEFAULT 1, "updated_at" INTEGER NULL);
INSERT INTO serial_port_settings (port_name, output_type, output_port_name) VALUES ('/dev/ttyUSB0', 'repeater', '/dev/ttyUSB1');
)sql";

QString versionOneFile()
{
    return QString::fromUtf8(unchangedTables) + usersWithAdminFlag + farmersWithTwoNames + inputPortOnly
        + "PRAGMA user_version = 1;";
}

QString versionThreeFile()
{
    return QString::fromUtf8(unchangedTables) + usersWithAdminFlag + farmersWithOneName + containers + inputPortOnly
        + "PRAGMA user_version = 3;";
}

QString versionFourFile()
{
    return QString::fromUtf8(unchangedTables) + usersWithAdminFlag + farmersWithOneName + containers
        + inputAndOutputPorts + "PRAGMA user_version = 4;";
}

QStringList columnNames(RawDatabaseFile &file, const QString &table)
{
    QStringList names;
    for (const auto &row : file.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table))) {
        names.append(row[1].toString());
    }
    return names;
}

// Adds byte-level checks to the fixture. The fixture's database() opens a connection on demand and
// reopen() drops it, so after a failed upgrade a test can run the same upgrade again on the same
// file.
class MigrationTest : public DatabaseFixture {
protected:
    // A file that cannot be opened gives the same empty array as an empty file, so two equal
    // results prove something only when the file was readable.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // With no room for the file to grow, the upgrade fails and leaves the file byte for byte as
    // it was (returned).
    QByteArray expectUpgradeToFailForLackOfRoom()
    {
        const QByteArray bytesBefore = fileBytes();
        {
            // The limit leaves 4096 bytes beyond the present size, so this helper suits only files
            // whose upgrade needs more than that. The inner block ends the limit's lifetime before
            // the caller goes on, since the callers then expect the same upgrade to succeed.
            const FileSizeLimit limit(bytesBefore.size() + 4096);
            // The error has to come out of the awaited task: database() itself is evaluated before
            // failureOf() enters its try block, so an exception thrown there would not be turned
            // into a message.
            const QString error = failureOf(database().getAllWeighings());
            EXPECT_TRUE(error.contains(QStringLiteral(" a la version %1 a echoue : ").arg(AppDatabase::schemaVersion)))
                << error.toStdString();
        }
        // Drops the connection whose upgrade failed before the bytes are compared; the caller's
        // next operation then opens the file afresh.
        reopen();
        EXPECT_EQ(fileBytes(), bytesBefore);
        // SQLite keeps its rollback journal beside the database under this suffix. One left behind
        // would mean that the failed transaction had not been fully wound up.
        EXPECT_FALSE(QFile::exists(path() + "-journal"));
        return bytesBefore;
    }
};

TEST_F(MigrationTest, aVersionOneFileGetsSingleNamesContainersOutputPortsAndRoles)
{
    // The old file has to be written before the first database() operation. On an empty path
    // AppDatabase would create the current tables, and there would be nothing to upgrade.
    raw().execute(versionOneFile());

    const auto farmers = wait(database().getAllFarmers());
    ASSERT_EQ(farmers.size(), 3);
    EXPECT_EQ(farmers[0].name, "Awa Kone");
    EXPECT_EQ(farmers[0].phone, std::optional<QString>("0700"));
    // A missing name counts as empty text and the joining space stays: (NULL, 'Kone') becomes "
    // Kone" and ('Awa', NULL) becomes "Awa ". Trimming names during the upgrade would break these
    // two expectations.
    EXPECT_EQ(farmers[1].name, " Kone");
    EXPECT_EQ(farmers[2].name, "Awa ");
    EXPECT_FALSE(columnNames(raw(), "farmers").contains("first_name"));
    EXPECT_FALSE(columnNames(raw(), "farmers").contains("last_name"));

    // Version 1 had no containers table, so the upgrade creates it without rows. The serial port
    // row did exist, and gets 'screen' as the value of its new output type.
    EXPECT_TRUE(wait(database().getAllWeighingContainers()).isEmpty());
    const auto port = wait(database().getSerialPortSettings());
    ASSERT_TRUE(port.has_value());
    EXPECT_EQ(port->outputType, "screen");
    const auto users = wait(database().getAllUsers());
    ASSERT_EQ(users.size(), 2);
    // The old flag decides the role: chef was stored with is_admin 1 and becomes "admin", kofi
    // with 0 becomes "operator".
    EXPECT_EQ(users[0].role, "admin");
    EXPECT_EQ(users[1].role, "operator");
    EXPECT_EQ(raw().scalar("PRAGMA user_version").toInt(), AppDatabase::schemaVersion);
}

TEST_F(MigrationTest, aVersionThreeFileFillsTheOutputColumnsOfItsExistingRow)
{
    raw().execute(versionThreeFile());

    const auto port = wait(database().getSerialPortSettings());
    ASSERT_TRUE(port.has_value());
    EXPECT_EQ(port->portName, "/dev/ttyUSB0");
    // The input speed keeps its stored 4800 while the output speed below is 9600, which shows that
    // the new columns take their own defaults and are not copied from the input side.
    EXPECT_EQ(port->baudRate, 4800);
    EXPECT_TRUE(port->isActive);
    EXPECT_EQ(port->outputType, "screen");
    EXPECT_EQ(port->outputPortName, "");
    EXPECT_EQ(port->outputBaudRate, 9600);
    EXPECT_EQ(port->outputDataBits, 8);
    EXPECT_EQ(port->outputParity, "none");
    EXPECT_EQ(port->outputStopBits, 1);
    // value(0) gives a default-constructed entry when the list is empty, so a lost row shows up as
    // a failed comparison instead of an out-of-range access.
    EXPECT_EQ(wait(database().getAllWeighingContainers()).value(0).name, "Sac de jute");
    EXPECT_EQ(wait(database().getAllFarmers()).value(0).name, "Yao");
    EXPECT_EQ(raw().scalar("PRAGMA user_version").toInt(), AppDatabase::schemaVersion);
}

TEST_F(MigrationTest, aVersionFourFileTurnsTheAdministratorFlagIntoRolesAndKeepsTheFlagColumn)
{
    raw().execute(versionFourFile());

    const auto chef = wait(database().getUserByUsername("chef"));
    const auto kofi = wait(database().getUserByUsername("kofi"));
    ASSERT_TRUE(chef && kofi);
    EXPECT_EQ(chef->role, "admin");
    EXPECT_EQ(kofi->role, "operator");
    // The role is added next to the old flag, which stays in the table. The farmers' old name
    // columns, by contrast, are gone after their upgrade.
    EXPECT_TRUE(columnNames(raw(), "users").contains("is_admin"));
    EXPECT_EQ(wait(database().getSerialPortSettings())->outputType, "repeater");
    EXPECT_EQ(raw().scalar("PRAGMA user_version").toInt(), AppDatabase::schemaVersion);
}

// Capture rule of the station
TEST_F(MigrationTest, aVersionFiveFileKeepsEveryRowAndGetsTheCaptureSettingsTable)
{
    const QStringList eightTables{"companies", "users", "farmers", "products", "weighings", "weighing_containers",
                                  "company_settings", "serial_port_settings"};
    // Here the version 5 file is built from the schema's own create statements, not from the
    // fragments above. They carry no closing semicolon that the script could rely on, so one is
    // added after each to keep the statements apart.
    QString versionFive;
    for (const char *statement : {CompaniesTable::createStatement, UsersTable::createStatement, FarmersTable::createStatement,
                                  ProductsTable::createStatement, WeighingsTable::createStatement,
                                  WeighingContainersTable::createStatement, CompanySettingsTable::createStatement,
                                  SerialPortSettingsTable::createStatement}) {
        versionFive += QString::fromUtf8(statement) + ";";
    }
    // The weighing refers to farmer, product and user 1, which the earlier inserts create as the
    // first rows of their tables, so the references hold.
    raw().execute(versionFive + R"sql(
INSERT INTO users (username, password_hash, role) VALUES ('chef', 'h1', 'admin');
INSERT INTO farmers (name, phone) VALUES ('Awa', '0700');
INSERT INTO products (name, unit_price) VALUES ('Cacao', 1500.5);
INSERT INTO weighings (weighing_code, weight1, farmer_id, product_id, user_id) VALUES ('20261215-0001', 1250.5, 1, 1, 1);
INSERT INTO weighing_containers (name, tare_weight) VALUES ('Sac de jute', 0.8);
INSERT INTO company_settings (name) VALUES ('Coop');
INSERT INTO serial_port_settings (port_name, is_active) VALUES ('/dev/ttyUSB0', 1);
PRAGMA user_version = 5;)sql");
    // The rows have to be copied before the first database() call, because that call upgrades the
    // file. SELECT * also makes a column added to one of the eight tables count as a change, and
    // the order by id keeps both readings comparable.
    std::map<QString, std::vector<QVariantList>> before;
    for (const QString &table : eightTables) {
        before[table] = raw().rows("SELECT * FROM \"" + table + "\" ORDER BY id");
    }

    // This read sets off the upgrade, and its empty result shows that the new table starts without
    // a row.
    EXPECT_EQ(wait(database().getCaptureSettings()), std::nullopt);
    EXPECT_EQ(raw().scalar("PRAGMA user_version").toInt(), AppDatabase::schemaVersion);
    for (const QString &table : eightTables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(raw().rows("SELECT * FROM \"" + table + "\" ORDER BY id"), before[table]);
    }
    // Four columns match the four fields set below: the id, the rule, the window and the
    // tolerance.
    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM pragma_table_info('capture_settings')").toInt(), 4);
    // The table is still empty at this point, so the update has to store a first row and not
    // merely change one.
    wait(database().updateCaptureSettings({.id = 1, .captureRule = QString("motionless"), .stableWindowMs = 1500, .stableToleranceKg = 0.5}));
    EXPECT_EQ(wait(database().getCaptureSettings()), (CaptureSetting{1, "motionless", 1500, 0.5}));
}

// Each case breaks a different step of the upgrade, after earlier steps have already changed
// something. Content, bytes and the absence of a journal file then show that the earlier steps
// were undone together with the failing one.
TEST_F(MigrationTest, aFailingUpgradeLeavesTheFileExactlyAsItWas)
{
    struct Case {
        const char *name;
        QString sql;
    };
    // The second case cuts is_admin out of the version 3 script by exact text. QString::replace()
    // changes nothing when the text is not found, so these strings must follow every edit of
    // usersWithAdminFlag, or the file would stay valid and the upgrade would succeed.
    const QList<Case> cases = {
        // The producers' name change fails half-way, after its first statement succeeded.
        {"version 1 without first_name",
         QString::fromUtf8(unchangedTables) + usersWithAdminFlag + inputPortOnly
             + "CREATE TABLE farmers (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, remote_id TEXT NULL, "
               "last_name TEXT NULL, phone TEXT NULL, address TEXT NULL, sync_status TEXT NOT NULL DEFAULT 'pending', "
               "created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NULL);"
               "INSERT INTO farmers (last_name) VALUES ('Kone'); PRAGMA user_version = 1;"},
        // The last group fails after the output columns were added.
        {"version 3 without is_admin",
         versionThreeFile().replace("\"is_admin\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_admin\" IN (0, 1)),", "")
             .replace("INSERT INTO users (username, password_hash, is_admin) VALUES ('chef', 'h1', 1), ('kofi', 'h2', 0);",
                      "INSERT INTO users (username, password_hash) VALUES ('chef', 'h1');")},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Both cases use the same path. The previous file is removed and the connection to it
        // dropped, so that the next database() call opens the file written for this case.
        QFile::remove(path());
        reopen();
        {
            // raw() would keep a single object for the whole test, and reopen() does not reset it.
            // Each case therefore uses short-lived objects of its own, and this one is gone before
            // the bytes are read.
            RawDatabaseFile file(path());
            file.execute(testCase.sql);
        }
        const QByteArray bytesBefore = fileBytes();
        const QString dumpBefore = RawDatabaseFile(path()).dump();

        const QString error = failureOf(database().getAllFarmers());
        // Told in French, with the file, the versions and SQLite's own words after a colon.
        EXPECT_TRUE(error.startsWith("Mise a jour de la base de donnees impossible (" + path() + ") : la mise a jour de la version "))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral(" a la version %1 a echoue : ").arg(AppDatabase::schemaVersion))) << error.toStdString();
        EXPECT_FALSE(failureOf(database().getAllUsers()).isEmpty()) << "the next operation must not see a half-open file";

        EXPECT_EQ(RawDatabaseFile(path()).dump(), dumpBefore);
        EXPECT_EQ(fileBytes(), bytesBefore);
        EXPECT_FALSE(QFile::exists(path() + "-journal"));
    }
}

TEST_F(MigrationTest, aFileFromANewerVersionIsRefusedUntouched)
{
    // Counted from the current version, so the file stays one step ahead when the schema moves on:
    // with version 7 it is stamped 8.
    const int newer = AppDatabase::schemaVersion + 1;
    raw().execute(QString::fromUtf8(unchangedTables) + "CREATE TABLE future_things (id INTEGER PRIMARY KEY, label TEXT);"
                  "INSERT INTO future_things (label) VALUES ('x'); PRAGMA user_version = " + QString::number(newer) + ";");
    const QByteArray bytesBefore = fileBytes();

    const QString error = failureOf(database().getAllWeighings());
    EXPECT_TRUE(error.startsWith("Base de donnees creee par une version plus recente de Tarvelo (" + path() + ") : version " + QString::number(newer)))
        << error.toStdString();
    // A write after the refused read must be refused as well; the unchanged bytes below then cover
    // both attempts.
    EXPECT_FALSE(failureOf(database().insertFarmer({.name = QString("Awa")})).isEmpty());

    EXPECT_EQ(fileBytes(), bytesBefore);
    EXPECT_EQ(raw().scalar("PRAGMA user_version").toInt(), newer);
}

// The weighing journal: an upgrade opens it with one event per weighing, in one transaction.

const char *const someWeighings = R"sql(
INSERT INTO weighings (weighing_code, weighing_date1, weight1, status) VALUES ('20250301-0001', 1740816000, 1250.5, 'in_progress');
INSERT INTO weighings (weighing_code, weighing_date1, weight1, weighing_date2, weight2, net_weight, refraction,
  refracted_weight, status, origin) VALUES ('20250301-0002', 1740816000, 1000.0, 1740819600, 20.0, 980.0, 2.0, 960.4,
  'completed', 'Soubre | "nord" \ 2');
INSERT INTO weighings (weighing_code, status, cancellation_reason) VALUES ('20250301-0003', 'cancelled', '');
)sql";

// The role column is added after the two users, so both get 'operator', even chef with is_admin 1;
// the tests using this file look only at weighings. The completed weighing is consistent: 1000.0 -
// 20.0 = 980.0, less 2 percent is 960.4. Its origin holds a bar, quotes and a backslash, which the
// journal has to carry and still verify.
QString versionFiveFile()
{
    return QString::fromUtf8(unchangedTables) + usersWithAdminFlag + farmersWithOneName + containers + inputAndOutputPorts
        + "ALTER TABLE users ADD COLUMN role TEXT NOT NULL DEFAULT 'operator';" + someWeighings + "PRAGMA user_version = 5;";
}

TEST_F(MigrationTest, anUpgradeOpensTheJournalWithOneEventPerWeighingAndVerifiesClean)
{
    for (const QString &sql : {versionFiveFile(), versionOneFile() + someWeighings}) {
        QFile::remove(path());
        reopen();
        RawDatabaseFile(path()).execute(sql);

        EXPECT_EQ(wait(database().getAllWeighings()).size(), 3);
        // The version is written out here, unlike in the tests above that compare with
        // AppDatabase::schemaVersion, so raising the schema version means changing this number
        // too.
        EXPECT_EQ(raw().scalar("PRAGMA user_version").toInt(), 7);
        EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM weighing_journal WHERE kind = 'opening'").toInt(), 3);
        // The inner query fixes the order of the journal rows, so "1,2,3" shows that the events
        // were appended in the order of the weighings' ids and not merely that there are three.
        EXPECT_EQ(raw().scalar("SELECT group_concat(weighing_id) FROM (SELECT weighing_id FROM weighing_journal ORDER BY id)").toString(),
                  "1,2,3");
        const JournalVerification verification = WeighingJournalVerifier::verifyFile(path());
        EXPECT_TRUE(verification.intact()) << verification.findings.value(0).detail.toStdString();
        EXPECT_EQ(verification.weighingCount, 3);
        EXPECT_EQ(verification.eventCount, 3);
    }
}

TEST_F(MigrationTest, anUpgradeThatFailsWhileWritingTheJournalLeavesTheVersionFiveFileByteIdentical)
{
    // Many weighings, so that the opening events need pages the file may not grow by.
    QString sql = versionFiveFile().replace("PRAGMA user_version = 5;", "");
    // The recursive query counts i from 1 to 3000 and makes one weighing for each: i = 2 gives
    // code G-2, weight 3.0 and plate AB-2. With the three weighings already in the script the file
    // holds 3003.
    sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
           "INSERT INTO weighings (weighing_code, weight1, license_plate) SELECT 'G-' || i, i * 1.5, 'AB-' || i FROM n;"
           "PRAGMA user_version = 5;";
    RawDatabaseFile(path()).execute(sql);
    const QByteArray bytesBefore = expectUpgradeToFailForLackOfRoom();
    // The untouched file has no journal, which the verifier reports as a finding. It reads the
    // file by path and not through AppDatabase, so checking an old file does not upgrade it.
    EXPECT_EQ(WeighingJournalVerifier::verifyFile(path()).findings.value(0).kind, JournalFinding::Kind::noJournal);
    EXPECT_EQ(fileBytes(), bytesBefore) << "verifying must not upgrade nor write";

    // The size limit has ended, so the same file now upgrades: the earlier failure left nothing
    // that stands in the way of a second attempt.
    EXPECT_EQ(wait(database().getAllWeighings()).size(), 3003);
    EXPECT_TRUE(WeighingJournalVerifier::verifyFile(path()).intact());
}

// The statistics' totals: the upgrade from version 6 adds up the weighings already there, in its
// transaction, to exactly what the triggers would have kept.

const QDateTime historyMoment(QDate(2025, 6, 18), QTime(9, 0));

QString totalsOf(RawDatabaseFile &file)
{
    // The sort over dimension, bucket and product makes the text independent of the order in which
    // rows were written, so totals kept by triggers and totals added up at once can be compared
    // directly. A column added to weighing_totals is compared only once it is listed here.
    return file.rowsText("SELECT dimension, bucket, product, weighings, net_grams, refraction_millionths, refractions, "
                         "amount_per_kg, amount_per_tonne, amount_per_gram FROM weighing_totals ORDER BY dimension, bucket, product");
}

// A journaled history in a file of the current version, as the triggers keep its totals.
void writeJournaledHistory(const QString &filePath, int weighings, quint32 seed)
{
    // The file must already have the current tables, which is why the callers run an AppDatabase
    // operation first. The seed is passed in, so each test names the history it uses.
    RandomWeighingHistory::fill(filePath, historyMoment, weighings, seed);
    SqliteConnection connection;
    connection.open(filePath);
    SqliteTransaction transaction(connection);
    WeighingJournal::appendOpeningEvents(connection, 1765440000);
    // The commit has to come before the connection closes, because SQLite rolls back a transaction
    // that is still open at that point and the opening events would be lost.
    transaction.commit();
    connection.close();
}

// The same file as version 6 left it: no totals, no triggers, and no free pages they could reuse.
void turnIntoVersionSix(RawDatabaseFile &file)
{
    // Dropping a table removes only the triggers attached to that table itself, so triggers
    // elsewhere that maintain the totals have to be dropped by name. Left in place, they would
    // refer to a table that no longer exists.
    for (const auto &row : file.rows("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'weighing_totals%'")) {
        file.execute("DROP TRIGGER \"" + row[0].toString() + "\"");
    }
    // VACUUM stands last and outside a transaction, as SQLite refuses it inside one. Without it
    // the pages of the dropped table would stay in the file, and an upgrade under the size limit
    // could fill them instead of running out of room.
    file.execute("DROP TABLE weighing_totals; PRAGMA user_version = 6; VACUUM;");
}

TEST_F(MigrationTest, aVersionSixFileGetsTheTotalsTheTriggersWouldHaveKeptAndItsJournalStillVerifies)
{
    // The first operation creates the current tables and triggers, which have to be there before
    // the history is written so that the triggers count each weighing.
    wait(database().getAllWeighings());
    writeJournaledHistory(path(), 1500, 7u);
    const QString totalsKept = totalsOf(raw());
    // Guards the comparison below: two empty totals would be equal as well, so the history has to
    // spread over more than 100 hour rows.
    EXPECT_GT(raw().scalar("SELECT COUNT(*) FROM weighing_totals WHERE dimension = 'hour'").toInt(), 100);
    // The open connection has already dealt with the current version. Dropping it makes the next
    // operation open the file again, find version 6 and upgrade it.
    reopen();
    turnIntoVersionSix(raw());

    EXPECT_EQ(wait(database().getAllWeighings()).size(), 1500);
    EXPECT_EQ(raw().scalar("PRAGMA user_version").toInt(), 7);
    EXPECT_EQ(totalsOf(raw()), totalsKept);
    const JournalVerification verification = WeighingJournalVerifier::verifyFile(path());
    EXPECT_TRUE(verification.intact()) << verification.findings.value(0).detail.toStdString();
}

TEST_F(MigrationTest, anUpgradeThatFailsWhileAddingUpTheTotalsLeavesTheVersionSixFileByteIdentical)
{
    wait(database().getAllWeighings());
    writeJournaledHistory(path(), 3000, 11u);
    // Taken while the triggers' totals still exist, as the next steps remove them; the retried
    // upgrade is measured against this text.
    const QString totalsKept = totalsOf(raw());
    reopen();
    turnIntoVersionSix(raw());
    expectUpgradeToFailForLackOfRoom();
    // The pattern covers the table as well as the triggers named after it, so neither may survive
    // the failed upgrade.
    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'weighing_totals%'").toInt(), 0);

    // The second attempt runs without the limit and has to reach the same totals, neither missing
    // weighings nor counting them twice after the failure.
    EXPECT_EQ(wait(database().getAllWeighings()).size(), 3000);
    EXPECT_EQ(totalsOf(raw()), totalsKept);
}

} // namespace
