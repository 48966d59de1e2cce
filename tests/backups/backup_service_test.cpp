#include "backups_fixture.h"

#include "core/database/app_database.h"
#include "core/errors/local_storage_exception.h"
#include "features/backups/data/services/backup_file_check.h"
#include "features/backups/data/services/backup_service.h"
#include "raw_database_file.h"
#include "support/blocking_wait.h"
#include "support/eventually.h"
#include "support/file_size_limit.h"
#include "support/not_a_database_file.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <functional>

namespace {

QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const LocalStorageException &error) {
        return error.message();
    }
    return {};
}

} // namespace

class BackupServiceTest : public BackupsFixture {};

// Another program writes ten weighings per transaction all along the copy: the copy restarts on
// its writes and ends as one of its commits left the file, whole.
TEST_F(BackupServiceTest, ABackupTakenWhileAnotherProgramWritesIsConsistent)
{
    addWeighings(60000, QStringLiteral("history"));
    QProcess writer;
    writer.start(QStringLiteral(TARVELO_BACKUP_WRITER), {databasePath()});
    ASSERT_TRUE(writer.waitForStarted(timeout));
    ASSERT_EVENTUALLY(writer.readAllStandardOutput().contains("started"), timeout);

    const BackupEntry backup = blockingWait(service->takeBackup());
    writer.kill();
    writer.waitForFinished(timeout);

    EXPECT_EQ(BackupFileCheck::problemWith(backup.filePath), std::nullopt);
    RawDatabaseFile copy(backup.filePath);
    const qint64 written = copy.scalar(QStringLiteral("SELECT COUNT(*) FROM weighings WHERE weighing_code LIKE 'writer-%'")).toLongLong();
    EXPECT_GT(written, 0);
    EXPECT_EQ(written % 10, 0) << "a transaction of the writer was cut in two";
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM weighings WHERE weighing_code LIKE 'history-%'")).toLongLong(), 60000);
}

// Writes through the application's own connection go on between the steps of the copy, and the
// copy holds each one that was done before it ended.
TEST_F(BackupServiceTest, TheApplicationKeepsWritingDuringABackupAndItsWritesAreInTheCopy)
{
    addWeighings(60000, QStringLiteral("history"));
    QFuture<void> copied = database->backupTo(documents->filePath(QStringLiteral("copy.db")));
    // An insert that is done while the copy is still going ran before the copy's last step.
    int doneBeforeTheEnd = 0;
    int inserted = 0;
    while (!copied.isFinished()) {
        WeighingsCompanion weighing;
        weighing.weighingCode = QStringLiteral("during-%1").arg(inserted++);
        blockingWait(database->insertWeighing(weighing));
        doneBeforeTheEnd += copied.isFinished() ? 0 : 1;
    }
    copied.waitForFinished();
    ASSERT_GT(doneBeforeTheEnd, 0);
    const QString copy = documents->filePath(QStringLiteral("copy.db"));
    EXPECT_EQ(BackupFileCheck::problemWith(copy), std::nullopt);
    RawDatabaseFile copyFile(copy);
    const qint64 during = copyFile.scalar(QStringLiteral("SELECT COUNT(*) FROM weighings WHERE weighing_code LIKE 'during-%'")).toLongLong();
    EXPECT_GE(during, doneBeforeTheEnd);
    EXPECT_LE(during, inserted);
    // The ones in the copy are the first ones, with nothing missing in between.
    EXPECT_EQ(copyFile.scalar(QStringLiteral("SELECT MAX(CAST(substr(weighing_code, 8) AS INTEGER)) FROM weighings WHERE weighing_code LIKE 'during-%'"))
                  .toLongLong(),
              during - 1);
    EXPECT_EQ(count(copy, QStringLiteral("weighings")), 60000 + during);
}

TEST_F(BackupServiceTest, FifteenDaysOfStartsKeepTheLastFourteenBackups)
{
    QStringList expected;
    for (int day = 1; day <= 15; ++day) {
        clock->set(QDateTime(QDate(2025, 3, day), QTime(7, 30, 5)));
        const std::optional<BackupEntry> first = blockingWait(service->takeDailyBackup());
        ASSERT_TRUE(first.has_value()) << day;
        EXPECT_EQ(first->takenAt, clock->now());
        // A second start the same day takes none.
        clock->set(QDateTime(QDate(2025, 3, day), QTime(16, 0)));
        EXPECT_FALSE(blockingWait(service->takeDailyBackup()).has_value()) << day;
        expected << QStringLiteral("tarvelo-2025-03-%1_07-30-05.db").arg(day, 2, 10, QLatin1Char('0'));
    }
    expected.removeFirst();
    EXPECT_EQ(backupFileNames(), expected);
    const QList<BackupEntry> listed = blockingWait(service->listBackups());
    ASSERT_EQ(listed.size(), 14);
    EXPECT_EQ(listed.first().fileName, expected.last());
    EXPECT_GT(listed.first().sizeBytes, 0);
}

// A backup that cannot be written (the disk is full) removes nothing older and leaves nothing,
// whether the disk fills early or at the copy's very last page (written in its last gathered
// block, after SQLite has finished the copy).
TEST_F(BackupServiceTest, AFailedBackupKeepsTheEarlierOnesAndLeavesNoPartialFile)
{
    for (int day = 1; day <= 14; ++day) {
        clock->set(QDateTime(QDate(2025, 3, day), QTime(9, 0)));
        blockingWait(service->takeBackup());
    }
    const QStringList before = backupFileNames();
    addWeighings(20000, QStringLiteral("big"));
    const qint64 databaseSize = QFileInfo(databasePath()).size();
    for (const qint64 limitBytes : {qint64(256 * 1024), databaseSize - 1}) {
        SCOPED_TRACE(limitBytes);
        clock->set(clock->now().addSecs(60));
        QString message;
        {
            FileSizeLimit limit(limitBytes);
            message = messageOf([this] { blockingWait(service->takeBackup()); });
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Sauvegarde impossible : "))) << message.toStdString();
        EXPECT_EQ(backupFileNames(), before);
    }
}

TEST_F(BackupServiceTest, ARestoreBringsBackTheRowsOfTheBackupAndKeepsTheCurrentFile)
{
    addWeighings(3, QStringLiteral("before"));
    const BackupEntry backup = blockingWait(service->takeBackup());
    addWeighings(5, QStringLiteral("after"));
    ASSERT_EQ(count(databasePath(), QStringLiteral("weighings")), 8);
    QSignalSpy replaced(database.get(), &AppDatabase::fileReplaced);

    clock->set(QDateTime(QDate(2025, 3, 2), QTime(10, 15, 30)));
    const RestoredBackup restored = blockingWait(service->restore(backup));

    EXPECT_EQ(replaced.count(), 1);
    EXPECT_EQ(restored.keptCurrentPath, documents->filePath(QStringLiteral("tarvelo-avant-restauration-2025-03-02_10-15-30.db")));
    EXPECT_EQ(count(restored.keptCurrentPath, QStringLiteral("weighings")), 8);
    // Read through the application's own connection, opened again.
    const QList<Weighing> weighings = blockingWait(database->getAllWeighings());
    QStringList codes;
    for (const Weighing &weighing : weighings) {
        codes << weighing.weighingCode;
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("before-1"), QStringLiteral("before-2"), QStringLiteral("before-3")}));
    // And the application goes on writing into the restored file.
    WeighingsCompanion next;
    next.weighingCode = QStringLiteral("next");
    blockingWait(database->insertWeighing(next));
    EXPECT_EQ(count(databasePath(), QStringLiteral("weighings")), 4);
}

// A backup from before the statistics' totals (schema version 6) is upgraded as it is restored:
// the totals of its own weighings, and the triggers that keep them from then on.
TEST_F(BackupServiceTest, ARestoredVersionSixBackupGetsTheTotalsOfItsWeighings)
{
    addWeighings(3, QStringLiteral("before"));
    const BackupEntry backup = blockingWait(service->takeBackup());
    {
        RawDatabaseFile file(backup.filePath);
        for (const auto &row : file.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"))) {
            file.execute(QStringLiteral("DROP TRIGGER \"%1\"").arg(row[0].toString()));
        }
        file.execute(QStringLiteral("DROP TABLE weighing_totals; PRAGMA user_version = 6; VACUUM;"));
    }
    addWeighings(5, QStringLiteral("after"));

    blockingWait(service->restore(backup));
    WeighingsCompanion next;
    next.weighingCode = QStringLiteral("next");
    next.status = QStringLiteral("cancelled");
    blockingWait(database->insertWeighing(next));

    RawDatabaseFile restored(databasePath());
    EXPECT_EQ(restored.scalar(QStringLiteral("PRAGMA user_version")).toInt(), AppDatabase::schemaVersion);
    EXPECT_EQ(restored.rowsText(QStringLiteral("SELECT bucket, weighings, net_grams FROM weighing_totals WHERE dimension = 'status' "
                                               "ORDER BY bucket")),
              QStringLiteral("cancelled|1|0\ncompleted|3|3000750"));
}

// A backup that is not fit is refused before anything is touched: the current file stays
// byte for byte as it was and no copy of it is made.
TEST_F(BackupServiceTest, AnUnfitBackupIsRefusedAndTheCurrentFileIsUntouched)
{
    addWeighings(3000, QStringLiteral("current"));
    struct Case {
        const char *name;
        std::function<void(const QString &)> spoil;
        QString reason;
    };
    const QList<Case> cases{
        {"damaged", [](const QString &path) { damage(path); }, QStringLiteral("")},
        // Only the comparison of an index with its table finds this one; a walk of the pages does not.
        {"an index that no longer matches its table",
         [](const QString &path) {
             RawDatabaseFile(path).execute(QStringLiteral(
                 "PRAGMA writable_schema = ON; "
                 "UPDATE sqlite_master SET sql = 'CREATE INDEX weighings_weighing_date2 ON weighings(weighing_code)' WHERE name = 'weighings_weighing_date2'"));
         },
         QStringLiteral("fichier endommage : row ")},
        {"not a database", [](const QString &path) { writeNotADatabaseFile(path); }, QStringLiteral("")},
        {"newer version",
         [](const QString &path) { RawDatabaseFile(path).execute(QStringLiteral("PRAGMA user_version = 99")); },
         QStringLiteral("version 99")},
        {"another program's database",
         [](const QString &path) {
             QFile::remove(path);
             RawDatabaseFile(path).execute(QStringLiteral("CREATE TABLE notes (text TEXT); PRAGMA user_version = 3"));
         },
         QStringLiteral("ce n'est pas une base de donnees Tarvelo")},
    };
    for (const Case &spoilt : cases) {
        SCOPED_TRACE(spoilt.name);
        clock->set(clock->now().addSecs(60));
        const BackupEntry backup = blockingWait(service->takeBackup());
        spoilt.spoil(backup.filePath);
        const QByteArray before = checksum(databasePath());

        const QString message = messageOf([&] { blockingWait(service->restore(backup)); });

        EXPECT_TRUE(message.startsWith(QStringLiteral("Restauration refusee : la sauvegarde %1 n'est pas utilisable").arg(backup.fileName)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(spoilt.reason)) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("la base actuelle n'a pas ete modifiee"))) << message.toStdString();
        EXPECT_EQ(checksum(databasePath()), before);
        EXPECT_TRUE(QDir(documents->path()).entryList({QStringLiteral("tarvelo-avant-restauration-*")}).isEmpty());
        EXPECT_EQ(blockingWait(database->getAllWeighings()).size(), 3000);
    }
}

// A restore that fails while it writes (the disk is full) leaves the database as it was.
TEST_F(BackupServiceTest, ARestoreThatFailsWhileWritingLeavesTheDatabaseAsItWas)
{
    addWeighings(20000, QStringLiteral("old"));
    const BackupEntry backup = blockingWait(service->takeBackup());
    RawDatabaseFile(databasePath()).execute(QStringLiteral("DELETE FROM weighings WHERE id > 10; VACUUM"));
    const QString dumpBefore = RawDatabaseFile(databasePath()).dump();

    QString message;
    {
        FileSizeLimit limit(1024 * 1024);
        message = messageOf([&] { blockingWait(service->restore(backup)); });
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Restauration impossible : "))) << message.toStdString();
    EXPECT_EQ(RawDatabaseFile(databasePath()).dump(), dumpBefore);
    EXPECT_EQ(blockingWait(database->getAllWeighings()).size(), 10);
}

TEST_F(BackupServiceTest, AnOperationWhileAnotherRunsIsRefused)
{
    addWeighings(20000, QStringLiteral("history"));
    QCoro::Task<BackupEntry> running = service->takeBackup();
    const QString message = messageOf([this] { blockingWait(service->takeBackup()); });
    EXPECT_EQ(message, QStringLiteral("Une sauvegarde ou une restauration est deja en cours"));
    blockingWait(std::move(running));
    EXPECT_EQ(backupFileNames().size(), 1);
}
