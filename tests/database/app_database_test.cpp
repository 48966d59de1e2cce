/*
 * Checks the application's SQLite database from outside: records go in through its asynchronous
 * operations and are read back, counted or compared. Most tests wait for each operation in turn,
 * and the first one opens the file and creates the tables. A second, raw connection to the same
 * file writes rows in bulk or with unusual values, and reads what was really stored. The last
 * tests look at the file itself, its place and its mode, and at how records behave as plain
 * values. Tests that change process-wide settings, such as the documents directory or the umask,
 * put them back.
 */
#include "database/database_fixture.h"

#include "core/platform/platform_services.h"
#include "features/weighings/data/queries/weighings_readings.h"
#include "support/temporary_documents_directory.h"

#include <QFile>
#include <QSet>

#include <sys/stat.h>

namespace {

class AppDatabaseTest : public DatabaseFixture {
protected:
    // Keeps the order of the list, so comparing the names also checks the order in which rows come
    // back.
    QStringList farmerNames(const QList<Farmer> &farmers)
    {
        QStringList names;
        for (const auto &farmer : farmers) {
            names.append(farmer.name);
        }
        return names;
    }

    qint64 insertWeighingCoded(const QString &code, const QString &status = QStringLiteral("in_progress"))
    {
        return wait(database().insertWeighing({.weighingCode = code, .status = status}));
    }
};

TEST_F(AppDatabaseTest, aProducerInsertedWithOnlyANameReadsBackWithTheDefaults)
{
    // The default creation date comes from the clock, so it is held between two readings of it.
    // The bounds are inclusive because dates are whole seconds and all three can fall in the same
    // one.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 id = wait(database().insertFarmer({.name = QString("Awa")}));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const auto farmer = wait(database().getFarmerById(id));
    ASSERT_TRUE(farmer.has_value());
    EXPECT_EQ(farmer->remoteId, std::nullopt);
    EXPECT_EQ(farmer->name, "Awa");
    EXPECT_EQ(farmer->phone, std::nullopt);
    EXPECT_EQ(farmer->address, std::nullopt);
    EXPECT_EQ(farmer->syncStatus, "pending");
    EXPECT_GE(farmer->createdAt.toSecsSinceEpoch(), before);
    EXPECT_LE(farmer->createdAt.toSecsSinceEpoch(), after);
    EXPECT_EQ(farmer->createdAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(farmer->updatedAt, std::nullopt);
    // An id without a row is an empty result, not an error.
    EXPECT_EQ(wait(database().getFarmerById(id + 1)), std::nullopt);
}

TEST_F(AppDatabaseTest, datesAreStoredAsWholeSecondsAndReadBackInLocalTime)
{
    // The milliseconds are cut, not rounded: 10:15:42.987 reads back as 10:15:42, and 23:59:59.999
    // stays in the old year. The second date goes in as UTC and must come out as the same instant
    // in local time.
    const QDateTime taken(QDate(2025, 3, 5), QTime(10, 15, 42, 987), Qt::LocalTime);
    const QDateTime takenUtc = QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    const qint64 id = wait(database().insertWeighing(
        {.weighingCode = QString("20250305-0001"), .weighingDate1 = std::optional(taken),
         .weighingDate2 = std::optional(takenUtc)}));

    const Weighing weighing = wait(database().getAllWeighings()).value(0);
    EXPECT_EQ(weighing.id, id);
    EXPECT_EQ(weighing.weighingDate1, QDateTime(QDate(2025, 3, 5), QTime(10, 15, 42), Qt::LocalTime));
    // Two QDateTime values are equal when they are the same instant, whatever their time zone, so
    // the local form needs its own check.
    EXPECT_EQ(weighing.weighingDate1->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(weighing.weighingDate1->time(), QTime(10, 15, 42));
    EXPECT_EQ(weighing.weighingDate2->toSecsSinceEpoch(), takenUtc.toSecsSinceEpoch());
    EXPECT_EQ(weighing.weighingDate2->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(raw().scalar("SELECT weighing_date1 FROM weighings").toLongLong(), taken.toSecsSinceEpoch());
}

TEST_F(AppDatabaseTest, repeatedAndAlternatingInstantsReadBackEachAsItsOwnLocalTime)
{
    const qint64 a = 1741169742; // 2025-03-05
    const qint64 b = 1751365800; // 2025-07-01
    const qint64 c = 1735689599; // 2024-12-31
    // The pairs repeat an instant within a row, come back to one after another, and put a NULL in
    // between, so a date carried over from a neighbouring value would show. In a zone with summer
    // time, b also has another offset from UTC than a and c.
    const std::vector<std::pair<qint64, std::optional<qint64>>> dates = {{a, a}, {b, std::nullopt}, {a, c}, {c, b}, {b, b}};
    for (size_t i = 0; i < dates.size(); ++i) {
        WeighingsCompanion weighing{.weighingCode = QString::number(i),
                                    .weighingDate1 = std::optional(QDateTime::fromSecsSinceEpoch(dates[i].first))};
        if (dates[i].second) {
            weighing.weighingDate2 = std::optional(QDateTime::fromSecsSinceEpoch(*dates[i].second));
        }
        wait(database().insertWeighing(weighing));
    }
    const auto weighings = wait(database().getAllWeighings());
    ASSERT_EQ(weighings.size(), qsizetype(dates.size()));
    for (size_t i = 0; i < dates.size(); ++i) {
        EXPECT_EQ(weighings[i].weighingDate1, QDateTime::fromSecsSinceEpoch(dates[i].first, Qt::LocalTime)) << i;
        // Equal instants can still be shown at different local times, so the printed text is
        // compared as well.
        EXPECT_EQ(weighings[i].weighingDate1->toString(), QDateTime::fromSecsSinceEpoch(dates[i].first).toString()) << i;
        const auto second = dates[i].second ? std::optional(QDateTime::fromSecsSinceEpoch(*dates[i].second)) : std::nullopt;
        EXPECT_EQ(weighings[i].weighingDate2, second) << i;
    }
}

// Long enough for the list to be one block of several huge pages, with texts that repeat, texts
// that never do, empty texts beside NULLs and accented texts.
TEST_F(AppDatabaseTest, aLongHistoryReadsBackEveryValueAsWritten)
{
    constexpr int count = 20000;
    // This read also opens the database, which creates the table that the raw insert below needs.
    ASSERT_TRUE(wait(database().getAllWeighings()).isEmpty());
    // Every value follows from the row number i, so the checks can work it out again. Row 35 gets
    // CODE-00035, Village 35, Vrac, no representative (35 % 5 = 0), a cancellation reason (35 % 7
    // = 0), cancelled, 17.5 and no updated_at. Row 36 gets an empty representative instead of NULL
    // (36 % 5 = 1), and an updated_at equal to its created_at.
    raw().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO weighings (weighing_code, origin, container, license_plate, representative, "
        "cancellation_reason, status, weight1, created_at, updated_at) "
        "SELECT printf('CODE-%05d', i), 'Village ' || (i % 40), "
        "CASE i % 3 WHEN 0 THEN 'Sac de jute' WHEN 1 THEN 'Caisse' ELSE 'Vrac' END, "
        "printf('%d AB CI', i), CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'Représentant ' || (i % 2) END, "
        "CASE WHEN i % 7 = 0 THEN 'Pesée annulée' END, "
        "CASE i % 3 WHEN 0 THEN 'completed' WHEN 1 THEN 'in_progress' ELSE 'cancelled' END, "
        "i * 0.5, 1700000000 + i, CASE WHEN i % 2 = 0 THEN 1700000000 + i END FROM n"));

    const QList<Weighing> weighings = wait(database().getAllWeighings());
    ASSERT_EQ(weighings.size(), count);
    // Both lists are indexed by i % 3 and must keep the order of the CASE branches in the insert.
    const QStringList containers = {"Sac de jute", "Caisse", "Vrac"};
    const QStringList statuses = {"completed", "in_progress", "cancelled"};
    // Ids start at 1 in the new table, so row i sits at index i - 1. ASSERT stops at the first
    // wrong value, where EXPECT could report thousands.
    for (int i = 1; i <= count; ++i) {
        const Weighing &weighing = weighings[i - 1];
        ASSERT_EQ(weighing.id, i);
        ASSERT_EQ(weighing.weighingCode, QStringLiteral("CODE-%1").arg(i, 5, 10, QLatin1Char('0')));
        ASSERT_EQ(weighing.origin, QStringLiteral("Village %1").arg(i % 40));
        ASSERT_EQ(weighing.container, containers[i % 3]);
        ASSERT_EQ(weighing.licensePlate, QStringLiteral("%1 AB CI").arg(i));
        // NULL and an empty text must stay apart: row 5 expects no value, row 6 a value that is
        // empty.
        const std::optional<QString> representative =
            i % 5 == 0 ? std::nullopt : std::optional(i % 5 == 1 ? QString("") : QStringLiteral("Représentant %1").arg(i % 2));
        ASSERT_EQ(weighing.representative.has_value(), representative.has_value()) << i;
        ASSERT_EQ(weighing.representative, representative) << i;
        ASSERT_EQ(weighing.cancellationReason, i % 7 == 0 ? std::optional(QString("Pesée annulée")) : std::nullopt);
        ASSERT_EQ(weighing.status, statuses[i % 3]);
        // Halves are exact in binary floating point, so plain equality is enough.
        ASSERT_EQ(weighing.weight1, i * 0.5);
        ASSERT_EQ(weighing.createdAt, QDateTime::fromSecsSinceEpoch(1700000000 + i));
        ASSERT_EQ(weighing.updatedAt, i % 2 == 0 ? std::optional(weighing.createdAt) : std::nullopt);
        ASSERT_EQ(weighing.weighingDate1, std::nullopt);
    }
}

TEST_F(AppDatabaseTest, aWeighingWithoutStatusIsInProgressAndOnlyThoseAreListedAsPending)
{
    insertWeighingCoded("20250305-0001");
    // The status slot is left out here, while the helper always writes one, so this row shows the
    // default of the column.
    wait(database().insertWeighing({.weighingCode = QString("20250305-0002")}));
    insertWeighingCoded("20250305-0003", "completed");
    insertWeighingCoded("20250305-0004", "cancelled");

    const auto pending = wait(database().getWeighingsInProgress());
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[1].weighingCode, "20250305-0002");
    EXPECT_EQ(pending[1].status, "in_progress");
    EXPECT_EQ(wait(database().getAllWeighings()).size(), 4);
}

// Every weighing read at once joins the producers, products and users in memory (or, when those
// tables are longer than the weighings, in SQL); either way each row gets what SQLite's join on
// its ids gives, whatever the ids hold: a vanished row, NULL, a text, a fraction, a blob, a
// negative or a very large id.
TEST_F(AppDatabaseTest, everyWeighingGetsTheNamesThatAJoinOnItsIdsGives)
{
    wait(database().getAllUsers());
    // c03 points at rows that do not exist and c04 at none. The fractions in c06 equal no id and
    // must not be cut down to 2 or 1, and the blobs in c07 must not pass for the number 1.
    // Producer 2 exists with an empty name, which is another case than a missing producer.
    raw().execute(QStringLiteral(
        "INSERT INTO farmers (id, name) VALUES (1, 'Awa \"la grande\" Koné'), (2, ''), (-5, 'Négatif'); "
        "INSERT INTO products (id, name, unit) VALUES (1, 'Cacao', 'kg'), (2, 'Café', 'sac'); "
        "INSERT INTO users (id, username, password_hash) VALUES (1, 'admin', 'h'); "
        "INSERT INTO weighings (weighing_code, farmer_id, product_id, user_id) VALUES "
        "('c01', 1, 1, 1), ('c02', 2, 2, NULL), ('c03', 99, 77, 55), ('c04', NULL, NULL, NULL), "
        "('c05', 'abc', 'x', 'y'), ('c06', 2.5, 1.5, 0.5), ('c07', x'01', x'01', x'01'), ('c08', -5, 1, 1), "
        "('c09', '1', '1', '1'), ('c10', 1, 2, 1), ('c11', 1, 1, 1), ('c12', 2, 2, 1)"));
    // Reads all weighings, then the same ones by id, and expects equal rows at equal positions. It
    // runs once for each way of joining, and returns nothing because ASSERT needs a void function.
    const auto expectTheJoinsNames = [this] {
        const QList<WeighingWithNames> every = wait(WeighingsReadings(database()).getAllWeighingsWithNames());
        QList<qint64> ids;
        for (const WeighingWithNames &row : every) {
            ids.append(row.weighing.id);
        }
        ASSERT_EQ(ids.size(), 12);
        const QList<WeighingWithNames> joined = wait(WeighingsReadings(database()).getWeighingsWithNamesByIds(ids));
        ASSERT_EQ(joined.size(), every.size());
        for (qsizetype i = 0; i < every.size(); ++i) {
            SCOPED_TRACE(every[i].weighing.weighingCode.toStdString());
            EXPECT_EQ(every[i].farmerName, joined[i].farmerName);
            EXPECT_EQ(every[i].productName, joined[i].productName);
            EXPECT_EQ(every[i].userName, joined[i].userName);
            EXPECT_EQ(every[i].productUnit, joined[i].productUnit);
            EXPECT_EQ(every[i], joined[i]);
        }
        // Fixed values as well, since the two readings could agree on a wrong name. Index n is row
        // c(n + 1): index 2 is c03, whose lost producer gives an empty name, and index 3 is c04,
        // whose NULL gives none.
        EXPECT_EQ(every[0].farmerName, QStringLiteral("Awa \"la grande\" Koné"));
        EXPECT_EQ(every[2].farmerName, QString()) << "a vanished producer reads empty";
        EXPECT_EQ(every[3].farmerName, std::nullopt) << "no producer: no name";
        EXPECT_EQ(every[7].farmerName, QStringLiteral("Négatif"));
        EXPECT_EQ(every[9].productUnit, QStringLiteral("sac"));
        EXPECT_EQ(every[2].productUnit, std::nullopt) << "a vanished product has no unit";
    };
    {
        SCOPED_TRACE("joined in memory");
        expectTheJoinsNames();
    }
    // No weighing refers to this producer, so every expected name stays the same; only its very
    // large id is new.
    raw().execute(QStringLiteral("INSERT INTO farmers (id, name) VALUES (1000000000000, 'Loin')"));
    {
        SCOPED_TRACE("joined by SQLite");
        expectTheJoinsNames();
    }
}

TEST_F(AppDatabaseTest, anEmptySerialPortSettingsRowTakesEveryDefault)
{
    // There is no row yet, so an update with no slot at all has to create it, with id 1.
    wait(database().updateSerialPortSettings({}));

    const auto settings = wait(database().getSerialPortSettings());
    ASSERT_TRUE(settings.has_value());
    const SerialPortSetting expected{.id = 1, .portName = "", .baudRate = 9600, .dataBits = 8, .parity = "none",
                                     .stopBits = 1, .isActive = false, .outputType = "screen", .outputPortName = "",
                                     .outputBaudRate = 9600, .outputDataBits = 8, .outputParity = "none",
                                     .outputStopBits = 1, .updatedAt = std::nullopt};
    EXPECT_EQ(*settings, expected) << settings->toString().toStdString();
}

TEST_F(AppDatabaseTest, anUpdateByIdWritesOnlyThePresentSlots)
{
    const qint64 id = wait(database().insertUser({.username = QString("chef"), .passwordHash = QString("h1"),
                                                  .role = QString("admin"), .isActive = false,
                                                  .companyId = std::optional<qint64>(7)}));
    // The record as stored is the base of the comparison, so defaults filled in by the database,
    // such as the creation date, are covered too.
    const User before = *wait(database().getUserById(id));
    const QDateTime login(QDate(2025, 6, 1), QTime(8, 30), Qt::LocalTime);

    EXPECT_TRUE(wait(database().updateUser({.id = id, .username = QString("chef"), .passwordHash = QString("h2"),
                                            .lastLogin = std::optional(login)})));

    const User after = *wait(database().getUserById(id));
    // Only the two changed fields differ from the earlier record. Comparing the whole record
    // therefore shows that role, isActive and companyId, whose slots were absent, were left alone.
    // The login time has no milliseconds, so storing it loses nothing.
    User expected = before;
    expected.passwordHash = "h2";
    expected.lastLogin = login;
    EXPECT_EQ(after, expected) << after.toString().toStdString();
}

TEST_F(AppDatabaseTest, anUpdateCanWriteNullAndReportsWhetherTheRowExists)
{
    const qint64 id = wait(database().insertFarmer({.name = QString("Awa"), .phone = QString("0700")}));

    // An empty optional put in the slot means "write NULL"; a slot left out means "do not touch
    // the column".
    EXPECT_TRUE(wait(database().updateFarmer({.id = id, .phone = std::optional<QString>()})));
    EXPECT_EQ(wait(database().getFarmerById(id))->phone, std::nullopt);
    // An id without a row gives false, while a change set without any id is an error. Neither may
    // change the existing row, as the last line checks.
    EXPECT_FALSE(wait(database().updateFarmer({.id = id + 10, .name = QString("Yao")})));
    EXPECT_FALSE(failureOf(database().updateFarmer({.name = QString("Yao")})).isEmpty());
    EXPECT_EQ(farmerNames(wait(database().getAllFarmers())), QStringList{"Awa"});
}

TEST_F(AppDatabaseTest, deleteReturnsHowManyRowsWentAndLeavesOtherTablesAlone)
{
    const qint64 awa = wait(database().insertFarmer({.name = QString("Awa")}));
    const qint64 yao = wait(database().insertFarmer({.name = QString("Yao")}));
    wait(database().insertWeighing({.weighingCode = QString("20250305-0001"), .farmerId = std::optional(awa)}));

    EXPECT_EQ(wait(database().deleteFarmer(awa)), 1);
    // Deleting the same id again finds nothing and returns 0 without failing.
    EXPECT_EQ(wait(database().deleteFarmer(awa)), 0);
    EXPECT_EQ(farmerNames(wait(database().getAllFarmers())), QStringList{"Yao"});
    // The weighing keeps the id of the deleted producer: the delete neither cascades nor sets the
    // column to NULL.
    EXPECT_EQ(wait(database().getAllWeighings()).value(0).farmerId, std::optional(awa));

    const qint64 product = wait(database().insertProduct({.name = QString("Cacao")}));
    const qint64 container = wait(database().insertWeighingContainer({.name = QString("Sac")}));
    EXPECT_EQ(wait(database().deleteProduct(product)), 1);
    EXPECT_EQ(wait(database().deleteWeighingContainer(container + 1)), 0);
    EXPECT_EQ(wait(database().getAllWeighingContainers()).size(), 1);
    EXPECT_EQ(wait(database().getFarmerById(yao))->name, "Yao");
}

TEST_F(AppDatabaseTest, idsAreNeverHandedOutAgainAfterADelete)
{
    wait(database().insertProduct({.name = QString("Cacao")}));
    const qint64 last = wait(database().insertProduct({.name = QString("Café")}));
    wait(database().deleteProduct(last));
    // With ids 1 and 2 handed out and 2 deleted, the next must be above 2. A plain SQLite row id
    // would be the highest one left plus one, so 2 again, and rows that still hold the old id
    // would then point at another product.
    EXPECT_GT(wait(database().insertProduct({.name = QString("Anacarde")})), last);
}

TEST_F(AppDatabaseTest, theSettingsUpsertsKeepASingleRow)
{
    wait(database().updateCompanySettings({.name = QString("Coop Daloa"), .city = QString("Daloa")}));
    // The second call brings only a phone, so the name and city of the first must survive in the
    // same row.
    wait(database().updateCompanySettings({.phone = QString("0102030405")}));

    const auto company = wait(database().getCompanySettings());
    ASSERT_TRUE(company.has_value());
    EXPECT_EQ(company->id, 1);
    EXPECT_EQ(company->name, "Coop Daloa");
    EXPECT_EQ(company->city, "Daloa");
    EXPECT_EQ(company->phone, "0102030405");
    EXPECT_EQ(company->country, "");
    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM company_settings").toInt(), 1);

    wait(database().updateSerialPortSettings({.portName = QString("/dev/ttyUSB0"), .isActive = true}));
    wait(database().updateSerialPortSettings({.outputType = QString("repeater")}));
    const auto port = wait(database().getSerialPortSettings());
    EXPECT_EQ(port->portName, "/dev/ttyUSB0");
    EXPECT_TRUE(port->isActive);
    EXPECT_EQ(port->outputType, "repeater");
    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM serial_port_settings").toInt(), 1);
}

TEST_F(AppDatabaseTest, theWeighingCodeCountsEveryWeighingOfTheDayAndOnlyThose)
{
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyyMMdd");
    // The number is one more than the count of the day's weighings, in at least four digits.
    // Yesterday's two rows leave it at 0001; one row of today, even a cancelled one, moves it to
    // 0002.
    EXPECT_EQ(wait(database().generateWeighingCode()), today + "-0001");

    insertWeighingCoded(yesterday + "-0001");
    insertWeighingCoded(yesterday + "-0002");
    EXPECT_EQ(wait(database().generateWeighingCode()), today + "-0001");

    insertWeighingCoded(today + "-0001", "cancelled");
    EXPECT_EQ(wait(database().generateWeighingCode()), today + "-0002");
    insertWeighingCoded(today + "-0002", "completed");
    EXPECT_EQ(wait(database().generateWeighingCode()), today + "-0003");
}

TEST_F(AppDatabaseTest, theWeighingCodeGrowsPastFourDigits)
{
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    wait(database().getAllWeighings());
    // arg() replaces only %1, the lowest marker, so %04d reaches SQLite's printf as written. The
    // rows run from 0001 to 9999.
    raw().execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
                                 "INSERT INTO weighings (weighing_code) SELECT '%1-' || printf('%04d', i) FROM n")
                      .arg(today));
    // Four digits are a minimum width: 9999 + 1 gives 10000 in full, neither cut nor wrapped
    // round.
    EXPECT_EQ(wait(database().generateWeighingCode()), today + "-10000");
}

TEST_F(AppDatabaseTest, theProducerSearchIsASubstringLikeMatch)
{
    for (const char *name : {"Kouassi", "Yao N'Kou", "Awa", "Éric", "Bamba"}) {
        wait(database().insertFarmer({.name = QString::fromUtf8(name)}));
    }
    const QStringList everyone{"Kouassi", "Yao N'Kou", "Awa", "Éric", "Bamba"};
    // SQLite's LIKE ignores case for ASCII letters only, so "KOU" finds Kouassi but "é" does not
    // find Éric. The wildcards typed by the user stay active: "_" stands for one character, so
    // "a_a" finds Awa, and "%" finds everyone, as the empty text does. The query with a quote is
    // taken as plain text that no name contains.
    const QList<std::pair<QString, QStringList>> cases = {
        {"kou", {"Kouassi", "Yao N'Kou"}},
        {"KOU", {"Kouassi", "Yao N'Kou"}},
        {"a_a", {"Awa"}},
        {"e", {}},
        {"é", {}},
        {"É", {"Éric"}},
        {"", everyone},
        {"%", everyone},
        {"'; DROP TABLE farmers; --", {}},
    };
    for (const auto &[query, expected] : cases) {
        EXPECT_EQ(farmerNames(wait(database().searchFarmersByName(query))), expected) << query.toStdString();
    }
}

TEST_F(AppDatabaseTest, aUserIsFoundByItsExactUsername)
{
    wait(database().insertUser({.username = QString("chef"), .passwordHash = QString("h")}));
    EXPECT_EQ(wait(database().getUserByUsername("chef"))->role, "operator");
    // Unlike the producer search, this lookup respects case and accepts no part of a name.
    EXPECT_EQ(wait(database().getUserByUsername("Chef")), std::nullopt);
    EXPECT_EQ(wait(database().getUserByUsername("che")), std::nullopt);
}

TEST_F(AppDatabaseTest, uniqueViolationsFailAndWriteNothing)
{
    wait(database().insertUser({.username = QString("chef"), .passwordHash = QString("h")}));
    insertWeighingCoded("20250305-0001");

    // The text is SQLite's own and names the table and column, which tells this failure from any
    // other.
    EXPECT_TRUE(failureOf(database().insertUser({.username = QString("chef"), .passwordHash = QString("x")}))
                    .contains("UNIQUE constraint failed: users.username"));
    EXPECT_TRUE(failureOf(database().insertWeighing({.weighingCode = QString("20250305-0001")}))
                    .contains("UNIQUE constraint failed: weighings.weighing_code"));
    const qint64 second = insertWeighingCoded("20250305-0002");
    // The constraint holds for updates too; the last check below finds this row with its old code.
    EXPECT_FALSE(failureOf(database().updateWeighing({.id = second, .weighingCode = QString("20250305-0001")})).isEmpty());

    EXPECT_EQ(wait(database().getAllUsers()).size(), 1);
    EXPECT_EQ(wait(database().getUserByUsername("chef"))->passwordHash, "h");
    EXPECT_EQ(wait(database().getAllWeighings()).value(1).weighingCode, "20250305-0002");
}

TEST_F(AppDatabaseTest, anInsertMissingARequiredSlotFailsBeforeWriting)
{
    // The message gives the table and column by their SQL names, as password_hash shows further
    // down.
    EXPECT_EQ(failureOf(database().insertFarmer({.phone = QString("0700")})), "An insert into farmers needs a value for name");
    EXPECT_EQ(failureOf(database().insertProduct({})), "An insert into products needs a value for name");
    EXPECT_EQ(failureOf(database().insertWeighingContainer({.tareWeight = 1.5})),
              "An insert into weighing_containers needs a value for name");
    EXPECT_EQ(failureOf(database().insertUser({.username = QString("chef")})),
              "An insert into users needs a value for password_hash");
    EXPECT_EQ(failureOf(database().insertWeighing({.weight1 = std::optional(1200.0)})),
              "An insert into weighings needs a value for weighing_code");
    // AUTOINCREMENT records every table that ever received a row.
    EXPECT_EQ(raw().scalar("SELECT COUNT(*) FROM sqlite_sequence").toInt(), 0);
}

TEST_F(AppDatabaseTest, aNullInANotNullColumnFailsTheRead)
{
    // The file is made before the database first opens it. The table lacks the NOT NULL rule so
    // that a missing name can be stored, and user_version is set to the current schema version so
    // that the file is opened as it is, with this table.
    raw().execute("CREATE TABLE farmers (id INTEGER PRIMARY KEY AUTOINCREMENT, remote_id TEXT, name TEXT, phone TEXT, "
                  "address TEXT, sync_status TEXT, created_at INTEGER, updated_at INTEGER);"
                  "INSERT INTO farmers (name, sync_status, created_at) VALUES ('Awa', 'pending', 0), (NULL, 'pending', 0);"
                  "PRAGMA user_version = " + QString::number(AppDatabase::schemaVersion) + ";");
    EXPECT_EQ(failureOf(database().getAllFarmers()), "Unexpected NULL in the NOT NULL column name");
    // Reading by id touches only the first row, so the bad second row does not get in its way.
    EXPECT_EQ(wait(database().getFarmerById(1))->name, "Awa");
}

TEST_F(AppDatabaseTest, operationsIssuedWhileOpeningWaitAndRunInOrder)
{
    // None of the three is waited for before the next is issued. The list is waited for first and
    // must already hold both rows, and the ids 1 and 2 show that the inserts ran in the order of
    // the calls.
    auto first = database().insertFarmer({.name = QString("Awa")});
    auto second = database().insertFarmer({.name = QString("Yao")});
    auto all = database().getAllFarmers();
    EXPECT_EQ(wait(std::move(all)).size(), 2);
    EXPECT_EQ(wait(std::move(first)), 1);
    EXPECT_EQ(wait(std::move(second)), 2);
}

TEST_F(AppDatabaseTest, withoutAPathTheFileLivesInTheDocumentsDirectory)
{
    // The directory belongs to the shared platform services, so it is kept here and put back at
    // the end for the tests that follow.
    const auto previous = PlatformServices::instance().documentsDirectory();
    {
        PlatformServices::instance().setDocumentsDirectory(nullptr);
        AppDatabase nowhere;
        // Creating the object without a usable place does not fail; the first operation reports
        // it.
        EXPECT_EQ(failureOf(nowhere.getAllFarmers()),
                  "Emplacement de la base de donnees inutilisable : dossier des documents introuvable");
    }
    {
        // Declared before the database, so the database is destroyed first and the directory
        // outlives it.
        const auto documents = TemporaryDocumentsDirectory::install();
        AppDatabase database;
        wait(database.insertFarmer({.name = QString("Awa")}));
        EXPECT_TRUE(QFile::exists(documents->filePath("tarvelo.db")));
    }
    PlatformServices::instance().setDocumentsDirectory(previous);
}

namespace {
int modeOf(const QString &path)
{
    struct stat status {};
    // The mask keeps the nine permission bits and drops the file type. A file that cannot be read
    // by stat gives -1, which equals no mode, so a missing file fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}
} // namespace

// The file holds password hashes and the station's business: a new one is for its owner only,
// and SQLite gives the journal it writes beside it the same mode. An existing file keeps its own.
TEST_F(AppDatabaseTest, aNewFileIsForItsOwnerOnlyAndAnExistingOneKeepsItsMode)
{
    // With this mask an ordinary new file would be readable by everyone (0644), so 0600 can only
    // come from the database's own care and not from the settings of the machine running the test.
    const mode_t usualMask = ::umask(022);
    wait(database().insertFarmer({.name = QString("Awa")}));
    EXPECT_EQ(modeOf(path()), 0600);
    {
        RawDatabaseFile writer(path());
        // The journal is on disk only while a transaction that has written is open, so its mode is
        // read before the rollback removes it.
        writer.execute("BEGIN; INSERT INTO farmers (name) VALUES ('Yao');");
        EXPECT_EQ(modeOf(path() + "-journal"), 0600);
        writer.execute("ROLLBACK;");
    }

    reopen();
    QFile::remove(path());
    // Writing a table gives the file some content, so it counts as an existing database and not as
    // an empty file. The permissions set next are 0644, and opening must leave them so.
    raw().execute("CREATE TABLE kept (label TEXT);");
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    wait(database().getAllFarmers());
    EXPECT_EQ(modeOf(path()), 0644);
    ::umask(usualMask);
}

// An empty file (left by a tool, a copy that failed, "touch") is taken as a new database: it gets
// the new file's mode, whatever mode it had, before anything is written into it.
TEST_F(AppDatabaseTest, anEmptyFileTakenAsANewDatabaseBecomesForItsOwnerOnly)
{
    const mode_t usualMask = ::umask(022);
    reopen();
    QFile::remove(path());
    {
        QFile empty(path());
        // Opening for writing is enough to create a file of zero bytes, which is closed at the end
        // of the block.
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // Makes sure the starting mode is the open one, so that the 0600 below is a real change.
    ASSERT_EQ(modeOf(path()), 0644);
    wait(database().insertFarmer({.name = QString("Awa")}));
    EXPECT_EQ(modeOf(path()), 0600);
    EXPECT_EQ(wait(database().getAllFarmers()).size(), 1);
    ::umask(usualMask);
}

TEST_F(AppDatabaseTest, recordsAndChangeSetsCompareHashAndPrintByValue)
{
    const QDateTime created(QDate(2025, 3, 5), QTime(10, 15, 42), Qt::LocalTime);
    const Farmer awa{.id = 1, .name = "Awa", .phone = QString("0700"), .syncStatus = "pending", .createdAt = created};
    Farmer other = awa;
    EXPECT_EQ(awa, other);
    // Equal records must have equal hashes, or a QSet could hold the same record twice.
    EXPECT_EQ(qHash(awa), qHash(other));
    other.address = QString("Daloa");
    EXPECT_NE(awa, other);
    // The second awa is a duplicate, and other differs by its address alone, so two of the three
    // remain.
    EXPECT_EQ(QSet<Farmer>({awa, other, awa}).size(), 2);
    EXPECT_EQ(awa.toString(), "Farmer(id: 1, remoteId: null, name: Awa, phone: 0700, address: null, syncStatus: pending, "
                              "createdAt: 2025-03-05 10:15:42.000, updatedAt: null)");

    const FarmersCompanion changes{.name = QString("Awa"), .phone = std::optional<QString>()};
    EXPECT_EQ(changes, (FarmersCompanion{.name = QString("Awa"), .phone = std::optional<QString>()}));
    // A phone set to NULL is not the same change as no phone at all, although both carry no text.
    // The printed form keeps them apart too, as Value(null) and Value.absent().
    EXPECT_NE(changes, (FarmersCompanion{.name = QString("Awa")}));
    EXPECT_EQ(changes.toString(), "FarmersCompanion(id: Value.absent(), remoteId: Value.absent(), name: Value(Awa), "
                                  "phone: Value(null), address: Value.absent(), syncStatus: Value.absent(), "
                                  "createdAt: Value.absent(), updatedAt: Value.absent())");
    EXPECT_FALSE(Value<QString>::absent().present());
    // A slot is present as soon as it was given something, even an empty optional; this is what
    // lets an update write NULL.
    EXPECT_TRUE(Value<std::optional<QString>>(std::nullopt).present());
}

} // namespace
