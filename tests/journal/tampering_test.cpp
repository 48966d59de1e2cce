/*
 * Changes real database files behind the application's back and checks that both the verify
 * command and the integrity banner notice. A fixture writes one original file through the
 * application; tests copy it, alter the copy with the sqlite3 program, then run the command as a
 * separate process and the banner in this one. A second fixture also takes a backup first, for
 * changes that cut events out of the journal. Other tests cover files that must verify as intact,
 * files the command must leave alone, and the event loop during a long verification.
 */
#include "core/database/app_database.h"
#include "database/raw_database_file.h"
#include "features/backups/data/services/backup_service.h"
#include "features/integrity/data/database_journal_verifier.h"
#include "features/integrity/data/weighing_journal_verifier.h"
#include "features/integrity/presentation/integrity_banner.h"
#include "support/blocking_wait.h"
#include "support/eventually.h"
#include "support/fixed_clock.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// In milliseconds, so one minute; used for the child processes as well as for waits on the event
// loop.
constexpr int timeout = 60000;

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, then reads both outputs. A program that does not finish in time
// is reported as a test failure.
ProgramRun runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(timeout)) << program.toStdString();
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The tests below rely on the exit code: 0 for an intact journal, 1 when there are findings or the
// file has no journal yet, and 2 when the check could not be made.
ProgramRun verify(const QString &file)
{
    return runProgram(QStringLiteral(TARVELO_PROGRAM), {QStringLiteral("verify"), QStringLiteral("--database"), file});
}

// Changes a file as someone would outside Tarvelo: with the sqlite3 command-line program.
void tamper(const QString &file, const QString &sql)
{
    // Needs sqlite3 on the search path. A failed ASSERT leaves only this function, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    const ProgramRun run = runProgram(QStringLiteral("sqlite3"), {file, sql});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
}

QByteArray bytesOf(const QString &file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// A real file written by Tarvelo: T-1 weighed once on the scale, T-2 weighed twice, T-3 typed by
// hand and completed, T-4 voided.
class TamperingTest : public ::testing::Test {
protected:
    // The order of the writes fixes the ids that the SQL in the tests refers to. Event 1 is the
    // first weight of T-1; events 2 and 3 are the two weights of T-2; 4 and 5 those of T-3; 6 and
    // 7 are the first weight and the void of T-4. That makes 4 weighings and 7 events.
    void SetUp() override
    {
        original = dir.filePath(QStringLiteral("original.db"));
        // Local to SetUp, so the application's database object is gone before a test copies the
        // file.
        AppDatabase database(original);
        // The note is taken by value and given its weight here, so row and event agree and the two
        // note templates below can be used for several weighings.
        const auto first = [&](const char *code, double weight, WeighingJournalNote note) {
            WeighingsCompanion row{.weighingCode = QString::fromLatin1(code),
                                   .weighingDate1 = std::optional(QDateTime::fromSecsSinceEpoch(1765440000)),
                                   .weight1 = std::optional(weight)};
            note.weight = weight;
            return QCoro::waitFor(database.insertWeighing(row, note));
        };
        // The net weight is the difference without its sign: 980 for T-2 and 800 for T-3. The
        // first tampering case below counts on the 980.
        const auto second = [&](qint64 id, double weight1, double weight2) {
            WeighingsCompanion row{.id = id, .weighingDate2 = std::optional(QDateTime::fromSecsSinceEpoch(1765443600)),
                                   .weight2 = std::optional(weight2), .netWeight = std::optional(qAbs(weight1 - weight2)),
                                   .status = QStringLiteral("completed")};
            return QCoro::waitFor(database.completeWeighing(row, {WeighingJournalNote::secondWeight, weight2, WeighingJournalNote::scale}));
        };
        const WeighingJournalNote scale{WeighingJournalNote::firstWeight, {}, WeighingJournalNote::scale, QStringLiteral("+001000.0kg")};
        const WeighingJournalNote manual{WeighingJournalNote::firstWeight, {}, WeighingJournalNote::manual, {}, QStringLiteral("Panne"), 2};
        first("T-1", 1000.0, scale);
        ASSERT_TRUE(second(first("T-2", 1000.0, scale), 1000.0, 20.0));
        ASSERT_TRUE(second(first("T-3", 900.0, manual), 900.0, 100.0));
        ASSERT_TRUE(QCoro::waitFor(database.voidWeighing(first("T-4", 500.0, scale), QStringLiteral("Doublon"), 2)));
    }

    // QFile::copy refuses to overwrite, so an earlier copy of that name is removed first. Starting
    // again from the original keeps one case's changes out of the next.
    QString copy(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(original, path));
        return path;
    }

    QTemporaryDir dir;
    QString original;
};

TEST_F(TamperingTest, everyChangeMadeOutsideTarveloIsNamedByTheCommandAndTheHomePageLine)
{
    struct Case {
        const char *name;
        QString sql;
        // In the order in which the banner joins them. Their number is also the count expected in
        // both messages.
        QStringList codes;
        QString detail;
        // What the home page's line says after the count: events cut out of the journal.
        QString journalCut = {};
    };
    // In the details the journal's value stands left of the arrow and the stored one right: 980 ->
    // 990 is a net weight raised by 10. Event 3 is the second weight of T-2 and event 4 the first
    // of T-3, so deleting 3 names both. Deleting the last event leaves no gap, but the journal
    // then still has T-4 in progress while its row says cancelled. Swapping 4 and 5 leaves no gap
    // either; event 6 of T-4 breaks because it now follows another digest.
    const QList<Case> cases = {
        {"a changed net weight", "UPDATE weighings SET net_weight = net_weight + 10 WHERE weighing_code = 'T-2';", {"T-2"},
         "net_weight: 980 -> 990"},
        {"a changed date", "UPDATE weighings SET weighing_date1 = weighing_date1 - 86400 WHERE weighing_code = 'T-1';", {"T-1"},
         "weighing_date1: 1765440000 -> 1765353600"},
        {"a deleted weighing", "DELETE FROM weighings WHERE weighing_code = 'T-3';", {"T-3"}, "pesee supprimee hors de Tarvelo"},
        {"an inserted weighing", "INSERT INTO weighings (weighing_code, weight1) VALUES ('X-9', 5000);", {"X-9"},
         "pesee absente du journal"},
        // T-2 then stands at its first weight in the journal, and the next event no longer chains.
        {"a deleted journal row", "DELETE FROM weighing_journal WHERE id = 3;", {"T-3", "T-2"},
         "chaine du journal rompue a l'evenement 4", " ; evenement 3 absent du journal (supprime hors de Tarvelo)"},
        {"the last journal row deleted", "DELETE FROM weighing_journal WHERE id = (SELECT MAX(id) FROM weighing_journal);", {"T-4"},
         "status: \"in_progress\" -> \"cancelled\""},
        {"an edited journal row", "UPDATE weighing_journal SET weight = 2000 WHERE id = 2;", {"T-2"},
         "chaine du journal rompue a l'evenement 2"},
        {"a reordered chain",
         "UPDATE weighing_journal SET id = -1 WHERE id = 4; UPDATE weighing_journal SET id = 4 WHERE id = 5;"
         " UPDATE weighing_journal SET id = 5 WHERE id = -1;",
         {"T-3", "T-4"}, "chaine du journal rompue a l'evenement 6"},
        // Values stored in another class than their column's are journaled and compared as stored.
        {"a journal row's user made a text", "UPDATE weighing_journal SET user_id = 'x' WHERE id = 1;", {"T-1"},
         "chaine du journal rompue a l'evenement 1"},
        {"a weight made a text", "UPDATE weighings SET weight1 = 'lourd' WHERE weighing_code = 'T-1';", {"T-1"},
         "weight1: 1000 -> \"lourd\""},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString file = copy(QStringLiteral("tampered.db"));
        ASSERT_NO_FATAL_FAILURE(tamper(file, testCase.sql));

        const ProgramRun run = verify(file);
        EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
        // The count is of weighings, not of changes: one deleted journal row gives 2 when it
        // affects two of them.
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Integrite: %1 pesee(s) modifiee(s) hors de Tarvelo\n").arg(testCase.codes.size())))
            << run.out.toStdString();
        for (const QString &code : testCase.codes) {
            // The line break in front makes sure the code opens a line of its own and is not
            // merely mentioned in another finding.
            EXPECT_TRUE(run.out.contains(QStringLiteral("\n") + code + QStringLiteral(": "))) << run.out.toStdString();
        }
        EXPECT_TRUE(run.out.contains(testCase.detail)) << run.out.toStdString();

        // The home page's line, from the application's own verification of the same file.
        auto database = std::make_shared<AppDatabase>(file);
        // Nothing here calls verify(): building the cubit and its banner has to be enough to start
        // the check.
        auto integrity = std::make_shared<IntegrityCubit>(std::make_shared<DatabaseJournalVerifier>(database));
        IntegrityBanner banner(integrity);
        ASSERT_EVENTUALLY(integrity->is<IntegrityChecked>(), timeout);
        EXPECT_EQ(banner.findChild<QLabel *>(QStringLiteral("integrityBannerText"))->text(),
                  QStringLiteral("Integrite: %1 pesee(s) modifiee(s) hors de Tarvelo").arg(testCase.codes.size()) + testCase.journalCut);
        EXPECT_EQ(banner.findChild<QLabel *>(QStringLiteral("integrityBannerCodes"))->text(),
                  QStringLiteral("Codes: ") + testCase.codes.join(QStringLiteral(", ")));
        EXPECT_TRUE(banner.property("alarm").toBool());
    }
}

// The same file goes through the command, then the banner, and is changed only after both have
// found it intact.
TEST_F(TamperingTest, anUntouchedFileVerifiesCleanAndVerifyingChangesNothing)
{
    const QString file = copy(QStringLiteral("untouched.db"));
    const QByteArray before = bytesOf(file);
    const ProgramRun run = verify(file);
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Integrite: journal intact (4 pesee(s), 7 evenement(s))\n"));
    // Compared before the application opens the file below, so a difference could come only from
    // the command.
    EXPECT_EQ(bytesOf(file), before);

    auto database = std::make_shared<AppDatabase>(file);
    auto integrity = std::make_shared<IntegrityCubit>(std::make_shared<DatabaseJournalVerifier>(database));
    IntegrityBanner banner(integrity);
    ASSERT_EVENTUALLY(integrity->is<IntegrityChecked>(), timeout);
    EXPECT_EQ(banner.findChild<QLabel *>(QStringLiteral("integrityBannerText"))->text(),
              QStringLiteral("Integrite verifiee: 4 pesee(s), journal intact"));
    EXPECT_FALSE(banner.property("alarm").toBool());

    // On demand: the button verifies again and finds what was changed meanwhile.
    ASSERT_NO_FATAL_FAILURE(tamper(file, "UPDATE weighings SET net_weight = 1 WHERE weighing_code = 'T-2';"));
    QTest::mouseClick(banner.findChild<QPushButton *>(QStringLiteral("verifyIntegrityButton")), Qt::LeftButton);
    // Both conditions are needed. The state left by the first check already satisfies
    // IntegrityChecked, so waiting for that alone could end before the new result is there.
    ASSERT_EVENTUALLY(integrity->is<IntegrityChecked>() && !integrity->as<IntegrityChecked>()->verification.intact(), timeout);
    EXPECT_EQ(banner.findChild<QLabel *>(QStringLiteral("integrityBannerCodes"))->text(), QStringLiteral("Codes: T-2"));
}

// The same file in a folder of its own, backed up there as the application does (the newest
// backup holds the journal as it stood), then changed with the sqlite3 program.
class JournalCutTest : public TamperingTest {
protected:
    // Leaves the backup's file name in backupName for the caller. The database and the service are
    // released on return, before the test changes the file.
    QString backedUpCopy(const QString &folderName)
    {
        const QString folder = dir.filePath(folderName);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("tarvelo.db"));
        EXPECT_TRUE(QFile::copy(original, path));
        auto database = std::make_shared<AppDatabase>(path);
        // The fixed time makes the backup's name predictable: tarvelo-2026-12-11_18-00-00.db,
        // which the expected messages quote.
        BackupService backups(database, std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 11), QTime(18, 0))));
        backupName = blockingWait(backups.takeBackup()).fileName;
        return path;
    }

    struct Seen {
        ProgramRun run;
        QString bannerText;
        bool alarm = false;
    };

    // What "tarvelo verify" and the home page's line say of the file.
    static Seen verifiedBoth(const QString &file)
    {
        Seen seen{verify(file), {}, false};
        auto database = std::make_shared<AppDatabase>(file);
        auto integrity = std::make_shared<IntegrityCubit>(std::make_shared<DatabaseJournalVerifier>(database));
        IntegrityBanner banner(integrity);
        // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return integrity->is<IntegrityChecked>(); }, timeout));
        seen.bannerText = banner.findChild<QLabel *>(QStringLiteral("integrityBannerText"))->text();
        seen.alarm = banner.property("alarm").toBool();
        return seen;
    }

    QString backupName;
};

// Events cut out of the journal, with or without their weighings, leave no broken link in what
// remains: the gap in the ids, the last weighing SQLite handed an id to, and the newest backup's
// last event find them.
TEST_F(JournalCutTest, aJournalCutShortIsFoundByTheCommandAndTheHomePageLine)
{
    // Event 7 is the void of T-4, the last one written before the backup was taken.
    const QString lastEventOfTheBackup = QStringLiteral("fin du journal coupee: l'evenement 7, dernier de la sauvegarde tarvelo-2026-12-11_18-00-00.db, "
                                                        "manque au journal (evenements supprimes hors de Tarvelo)");
    // Weighing 4 is T-4, the last one the fixture creates.
    const QString lastWeighingGone =
        QStringLiteral("fin du journal coupee: la pesee #4, la derniere creee dans ce fichier, a disparu avec ses evenements (supprimes hors de Tarvelo)");
    struct Case {
        const char *name;
        QString sql;
        QStringList findings;
        // Left empty when the case does not check the banner's wording; the alarm is still
        // checked.
        QString bannerText;
    };
    // The cases take the evidence away step by step. SQLite keeps the highest id it gave out in
    // sqlite_sequence even when the rows are deleted, so the first two cases are found there and
    // in the backup, and the banner shows the first of these findings. With the sequence emptied
    // as well, only the backup is left. Deleting event 3 or events 1 and 2 keeps the end of the
    // journal, and the missing ids give the cut away.
    const QList<Case> cases = {
        {"the last weighing deleted with its events", "DELETE FROM weighing_journal WHERE weighing_id = 4; DELETE FROM weighings WHERE id = 4;",
         {lastWeighingGone, lastEventOfTheBackup}, QStringLiteral("Integrite: ") + lastWeighingGone},
        {"both tables emptied", "DELETE FROM weighing_journal; DELETE FROM weighings;", {lastWeighingGone, lastEventOfTheBackup},
         QStringLiteral("Integrite: ") + lastWeighingGone},
        // SQLite's own count of the ids handed out is a table anyone can change: the backup remains.
        {"both tables and SQLite's sequence emptied", "DELETE FROM weighing_journal; DELETE FROM weighings; DELETE FROM sqlite_sequence;",
         {lastEventOfTheBackup}, QStringLiteral("Integrite: ") + lastEventOfTheBackup},
        {"an event in the middle deleted", "DELETE FROM weighing_journal WHERE id = 3;",
         {QStringLiteral("evenement 3 absent du journal (supprime hors de Tarvelo)"), QStringLiteral("chaine du journal rompue a l'evenement 4")},
         QStringLiteral("Integrite: 2 pesee(s) modifiee(s) hors de Tarvelo ; evenement 3 absent du journal (supprime hors de Tarvelo)")},
        {"the first events deleted", "DELETE FROM weighing_journal WHERE id <= 2; DELETE FROM weighings WHERE id = 1;",
         {QStringLiteral("evenements 1 a 2 absents du journal (supprimes hors de Tarvelo)")}, {}},
    };
    int folder = 0;
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A new folder for each case, cut-1 onwards, keeps the backup of one case away from the
        // file of another.
        const QString file = backedUpCopy(QStringLiteral("cut-%1").arg(++folder));
        // Checked first, because a different name would make the expected findings fail for an
        // unrelated reason.
        ASSERT_EQ(backupName, QStringLiteral("tarvelo-2026-12-11_18-00-00.db"));
        ASSERT_NO_FATAL_FAILURE(tamper(file, testCase.sql));

        const Seen seen = verifiedBoth(file);
        EXPECT_EQ(seen.run.status, 1) << seen.run.out.toStdString() << seen.run.err.toStdString();
        for (const QString &finding : testCase.findings) {
            EXPECT_TRUE(seen.run.out.contains(finding)) << seen.run.out.toStdString();
        }
        // Covers the command's wording too, since a report with findings must not also call the
        // journal intact.
        EXPECT_FALSE(seen.run.out.contains(QStringLiteral("journal intact")));
        if (!testCase.bannerText.isEmpty()) {
            EXPECT_EQ(seen.bannerText, testCase.bannerText);
        }
        EXPECT_TRUE(seen.alarm);
    }
}

// Backups and later weighings: the chain goes on past the backup's last event, which is still in
// it. The file stays "intact".
TEST_F(JournalCutTest, aFileThatGrewAfterItsBackupIsIntact)
{
    const QString file = backedUpCopy(QStringLiteral("grown"));
    {
        // In a block of its own so that this database object is gone before the command opens the
        // file.
        AppDatabase database(file);
        WeighingsCompanion row{.weighingCode = QStringLiteral("T-5"), .weighingDate1 = std::optional(QDateTime::fromSecsSinceEpoch(1765450000)),
                               .weight1 = std::optional(700.0)};
        QCoro::waitFor(database.insertWeighing(row, {WeighingJournalNote::firstWeight, 700.0, WeighingJournalNote::scale, QStringLiteral("+000700.0kg")}));
    }
    const Seen seen = verifiedBoth(file);
    EXPECT_EQ(seen.run.status, 0) << seen.run.out.toStdString();
    // One first weight more than in the original: 4 + 1 weighings and 7 + 1 events.
    EXPECT_EQ(seen.run.out, QStringLiteral("Integrite: journal intact (5 pesee(s), 8 evenement(s))\n"));
    EXPECT_EQ(seen.bannerText, QStringLiteral("Integrite verifiee: 5 pesee(s), journal intact"));
    EXPECT_FALSE(seen.alarm);
}

// A restore takes the chain back to an older backup's: the restored file is backed up at once, so
// the newer backups of the chain it replaced are not taken for a cut.
TEST_F(JournalCutTest, aRestoredOlderBackupIsIntact)
{
    const QString file = backedUpCopy(QStringLiteral("restored"));
    auto database = std::make_shared<AppDatabase>(file);
    // One hour after the backup taken by backedUpCopy, so the second backup gets a name and time
    // of its own.
    auto clock = std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 11), QTime(19, 0)));
    BackupService backups(database, clock);
    WeighingsCompanion row{.weighingCode = QStringLiteral("T-5"), .weighingDate1 = std::optional(QDateTime::fromSecsSinceEpoch(1765450000)),
                           .weight1 = std::optional(700.0)};
    QCoro::waitFor(database->insertWeighing(row, {WeighingJournalNote::firstWeight, 700.0, WeighingJournalNote::scale, QStringLiteral("+000700.0kg")}));
    blockingWait(backups.takeBackup());
    const QList<BackupEntry> taken = blockingWait(backups.listBackups());
    ASSERT_EQ(taken.size(), 2);
    // Moved on before the restore, so a backup taken during it is dated later than the two already
    // there.
    clock->set(QDateTime(QDate(2026, 12, 11), QTime(20, 0)));
    // The last entry is the older backup, from 18:00, without T-5. The counts below depend on it:
    // 4 weighings and 7 events, where the 19:00 backup would give 5 and 8.
    blockingWait(backups.restore(taken.last()));

    const Seen seen = verifiedBoth(file);
    EXPECT_EQ(seen.run.status, 0) << seen.run.out.toStdString();
    EXPECT_EQ(seen.run.out, QStringLiteral("Integrite: journal intact (4 pesee(s), 7 evenement(s))\n"));
    EXPECT_FALSE(seen.alarm) << seen.bannerText.toStdString();
}

// Goes through files the command cannot verify and checks its exit code and message for each.
// Where a file exists beforehand at an older or a higher version, its bytes are compared before
// and after.
TEST_F(TamperingTest, theCommandNeverCreatesNorUpgradesAFile)
{
    const QString missing = dir.filePath(QStringLiteral("absent.db"));
    ProgramRun run = verify(missing);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Base de donnees introuvable: "))) << run.err.toStdString();
    // SQLite normally creates a file that is missing when it opens it, so this has to be checked
    // on its own.
    EXPECT_FALSE(QFile::exists(missing));

    const QString versionFive = dir.filePath(QStringLiteral("v5.db"));
    // The temporary object is destroyed at the end of the statement, before the bytes are read for
    // comparison.
    RawDatabaseFile(versionFive).execute("CREATE TABLE weighings (id INTEGER PRIMARY KEY, weighing_code TEXT); PRAGMA user_version = 5;");
    QByteArray before = bytesOf(versionFive);
    run = verify(versionFive);
    EXPECT_EQ(run.status, 1);
    // The message only announces the upgrade. The command does not make it, and exits with 1
    // because there is no journal to vouch for the rows.
    EXPECT_EQ(run.out, QStringLiteral("Integrite: aucun journal des pesees (fichier en version 5) ; Tarvelo le cree a la prochaine "
                                      "ouverture du fichier\n"));
    EXPECT_EQ(bytesOf(versionFive), before);

    const QString versionEight = dir.filePath(QStringLiteral("v8.db"));
    // A file at version 8 is refused with code 2, and its version is named on the error output
    // instead of in a report.
    RawDatabaseFile(versionEight).execute("CREATE TABLE future (id INTEGER PRIMARY KEY); PRAGMA user_version = 8;");
    before = bytesOf(versionEight);
    run = verify(versionEight);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("version 8 du fichier"))) << run.err.toStdString();
    EXPECT_EQ(bytesOf(versionEight), before);

    const QString notADatabase = dir.filePath(QStringLiteral("texte.db"));
    QFile text(notADatabase);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Long enough for SQLite to read a header, but the bytes are not one, so reading fails
    // although the file opens.
    text.write(QByteArray(8192, 'x'));
    text.close();
    run = verify(notADatabase);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Lecture impossible de "))) << run.err.toStdString();

    // An option the command does not accept ends with 2 as well, so a mistyped call is not
    // mistaken for a finding.
    run = runProgram(QStringLiteral(TARVELO_PROGRAM), {QStringLiteral("verify"), QStringLiteral("--base")});
    EXPECT_EQ(run.status, 2);
}

// Counts timer ticks while a large journal is verified. Ticks can arrive only when this thread's
// event loop is running, so a check that blocked the thread would leave the count near zero.
TEST(IntegrityResponsivenessTest, theWindowKeepsTurningWhileALargeFileIsVerified)
{
    QTemporaryDir dir;
    // Filled below with 20000 completed weighings whose figures agree: row 2 has 1001 and 20 as
    // weights and 981 as net.
    const QString file = dir.filePath(QStringLiteral("large.db"));
    // A large history written before the journal existed; Tarvelo's upgrade journals it.
    RawDatabaseFile(file).execute(
        "CREATE TABLE weighings (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"remote_id\" TEXT NULL, "
        "\"weighing_code\" TEXT NOT NULL UNIQUE, \"weighing_date1\" INTEGER NULL, \"weight1\" REAL NULL, \"weighing_date2\" INTEGER NULL, "
        "\"weight2\" REAL NULL, \"net_weight\" REAL NULL, \"refraction\" REAL NULL, \"refracted_weight\" REAL NULL, \"movement\" TEXT NULL, "
        "\"origin\" TEXT NULL, \"representative\" TEXT NULL, \"transporter\" TEXT NULL, \"container\" TEXT NULL, "
        "\"license_plate\" TEXT NULL, \"document_reference\" TEXT NULL, \"farmer_id\" INTEGER NULL, \"user_id\" INTEGER NULL, "
        "\"product_id\" INTEGER NULL, \"product_price\" REAL NULL, \"status\" TEXT NOT NULL DEFAULT 'in_progress', "
        "\"cancellation_reason\" TEXT NULL, \"sync_status\" TEXT NOT NULL DEFAULT 'pending', \"created_at\" INTEGER NOT NULL DEFAULT 0, "
        "\"updated_at\" INTEGER NULL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO weighings (weighing_code, weighing_date1, weight1, weight2, net_weight, status, license_plate) "
        "SELECT 'L-' || i, 1765440000 + i, 1000 + i * 0.5, 20, 980 + i * 0.5, 'completed', 'AB-' || i FROM n;"
        "PRAGMA user_version = 5;");
    auto database = std::make_shared<AppDatabase>(file);
    // Opening brings the file up from version 5 and journals the old rows. It is waited for here,
    // so that work is over before the ticks are counted.
    const std::optional<DatabaseOpenFailure> failure = QCoro::waitFor(database->open());
    ASSERT_FALSE(failure.has_value()) << failure->message().toStdString();

    IntegrityCubit integrity(std::make_shared<DatabaseJournalVerifier>(database));
    int turns = 0;
    int turnsWhileChecking = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++turns;
        // Ticks outside the check do not count, or those before and after it would hide a blocked
        // loop.
        if (integrity.is<IntegrityChecking>()) {
            ++turnsWhileChecking;
        }
    });
    // Started before the check, so that the timer is already running when the state changes.
    ticker.start(1);
    integrity.verify();
    ASSERT_EVENTUALLY(integrity.is<IntegrityChecked>(), timeout);
    EXPECT_TRUE(integrity.as<IntegrityChecked>()->verification.intact());
    // Makes sure the whole history was replayed, since a check over fewer rows would prove little
    // about the waiting time.
    EXPECT_EQ(integrity.as<IntegrityChecked>()->verification.weighingCount, 20000);
    // A low bar on purpose of speed: with one tick per millisecond at best, five are enough to
    // show that the loop kept turning, even on a fast machine.
    EXPECT_GE(turnsWhileChecking, 5) << "the event loop stood still while the journal was replayed";
}

} // namespace
