/*
 * Tests the program's backup command from outside, by running it as a separate process and
 * checking its exit status, its messages and the files left behind. runBackup() gives each run a
 * chosen home folder, and othersIn() shows whether a run left unexpected files. The tests cover a
 * good copy, refused options and files, an output that is really the database, and an existing
 * output. The last two use a folder without write permission; the final one calls the copy
 * function directly in this process.
 */
#include "backups_fixture.h"

#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/sqlite_backup.h"
#include "features/backups/data/services/backup_file_check.h"
#include "raw_database_file.h"
#include "support/not_a_database_file.h"
#include "support/permission_checks_enforced.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CommandRun {
    // Stays apart from the command's own statuses 0, 1 and 2, and stands for a run that did not
    // end normally.
    int status = -1;
    QString out;
    QString err;
};

// `asOrdinaryUser`: the program runs without root's power over file modes.
CommandRun runBackup(const QStringList &arguments, const QString &home, bool asOrdinaryUser = false)
{
    QProcess program;
    if (asOrdinaryUser) {
        // The modifier runs in the child before the program is started there, so the test process
        // keeps its own rights.
        program.setChildProcessModifier([] { PermissionChecksEnforced::dropFromChild(); });
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without --database the command looks for a default one, so the home must be the test's;
    // otherwise a run could reach the database of the person running the tests.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARVELO_PROGRAM), QStringList{QStringLiteral("backup")} + arguments);
    program.waitForFinished(60000);
    // After a crash the exit code has no meaning, so it is replaced by -1 and cannot pass for an
    // expected status.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

class BackupCommandTest : public BackupsFixture {};

TEST_F(BackupCommandTest, WritesACheckedCopyOfTheDatabase)
{
    addWeighings(500, QStringLiteral("history"));
    const QString output = documents->filePath(QStringLiteral("out/copy.db"));
    // Gives the database in the joined form --database=path; the other tests pass the path as a
    // separate argument, so both forms are exercised.
    const CommandRun run = runBackup({QStringLiteral("--output"), output, QStringLiteral("--database=") + databasePath()}, documents->path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Sauvegarde ecrite dans ") + output)) << run.out.toStdString();
    EXPECT_EQ(BackupFileCheck::problemWith(output), std::nullopt);
    EXPECT_EQ(count(output, QStringLiteral("weighings")), 500);
    // The mask keeps only the read bits of group and others. An empty result means that neither
    // may read the copy.
    EXPECT_EQ(QFileInfo(output).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    // The .partial name belongs to the unfinished copy and must be gone after a success.
    EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral(".partial")));
}

TEST_F(BackupCommandTest, WrongOptionsAndUnusableFilesAreRefused)
{
    // An empty home, so the case without --database finds no default database either.
    QTemporaryDir home;
    const QString missing = documents->filePath(QStringLiteral("missing.db"));
    const QString notADatabase = documents->filePath(QStringLiteral("notes.db"));
    ASSERT_TRUE(writeNotADatabaseFile(notADatabase));
    const QString output = documents->filePath(QStringLiteral("copy.db"));
    struct Case {
        const char *name;
        QStringList arguments;
        // 2 is for a command line that cannot be understood or is incomplete, 1 for valid options
        // whose files cannot be used.
        int status;
        QString message;
    };
    const QList<Case> cases{
        {"no output", {QStringLiteral("--database"), databasePath()}, 2, QStringLiteral("Option --output manquante")},
        {"unknown option", {QStringLiteral("--output"), output, QStringLiteral("--format"), QStringLiteral("pdf")}, 2,
         QStringLiteral("Option inconnue: \"--format\"")},
        {"value missing", {QStringLiteral("--output")}, 2, QStringLiteral("Valeur manquante apres --output")},
        {"output is the database", {QStringLiteral("--output"), databasePath(), QStringLiteral("--database"), databasePath()}, 1,
         QStringLiteral("est la base de donnees elle-meme")},
        {"missing database", {QStringLiteral("--output"), output, QStringLiteral("--database"), missing}, 1,
         QStringLiteral("Base de donnees introuvable: ") + missing},
        {"default database missing", {QStringLiteral("--output"), output}, 1, QStringLiteral("Base de donnees introuvable: ")},
        {"not a database", {QStringLiteral("--output"), output, QStringLiteral("--database"), notADatabase}, 1,
         QStringLiteral("Sauvegarde impossible: ")},
    };
    for (const Case &refused : cases) {
        SCOPED_TRACE(refused.name);
        const CommandRun run = runBackup(refused.arguments, home.path());
        EXPECT_EQ(run.status, refused.status);
        EXPECT_TRUE(run.err.contains(refused.message)) << run.err.toStdString();
        // Checked after each case, including the one that fails on the content of the database: a
        // refusal may leave neither a copy nor an unfinished one.
        EXPECT_FALSE(QFileInfo::exists(output));
        EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral(".partial")));
        // SQLite can create a database that it is asked to open, so the missing one must still be
        // missing after the run.
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    // The default database would be in the documents folder of that home: never created.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Documents/tarvelo.db"))));
}

namespace {

// What is left in a folder besides the given names: an unfinished copy would show here.
QStringList othersIn(const QString &folder, const QStringList &expected)
{
    // QDir::System adds entries such as broken symbolic links, which a plain file listing leaves
    // out. An expected name that is absent is not reported; only extra ones are.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &name : expected) {
        names.removeAll(name);
    }
    return names;
}

} // namespace

// The database given as the output under any name: the same path written another way, a symbolic
// link to it, a hard link of it, its journal. Nothing is written: the file keeps every byte.
TEST_F(BackupCommandTest, TheDatabaseUnderAnyNameIsNeverTheOutput)
{
    addWeighings(50, QStringLiteral("kept"));
    const QString folder = documents->path();
    const QString link = documents->filePath(QStringLiteral("lien.db"));
    const QString hardLink = documents->filePath(QStringLiteral("copie-dure.db"));
    ASSERT_TRUE(QFile::link(databasePath(), link));
    // A hard link is a second name for the same file with nothing in its path to show it, so
    // comparing resolved paths would not be enough to recognise it.
    ASSERT_EQ(::link(QFile::encodeName(databasePath()).constData(), QFile::encodeName(hardLink).constData()), 0);
    // The folder must exist for sous/../tarvelo.db to resolve to the database.
    ASSERT_TRUE(QDir().mkpath(documents->filePath(QStringLiteral("sous"))));
    const QByteArray before = checksum(databasePath());
    const QStringList names{QStringLiteral("tarvelo.db"), QStringLiteral("lien.db"), QStringLiteral("copie-dure.db")};
    for (const QString &output : {databasePath(), folder + QStringLiteral("/./tarvelo.db"), folder + QStringLiteral("/sous/../tarvelo.db"),
                                  link, hardLink}) {
        SCOPED_TRACE(output.toStdString());
        // Each of the 5 names is tried with and without --remplacer, 10 runs in all: permission to
        // replace an output does not extend to the database itself.
        for (const QStringList &extra : {QStringList(), QStringList{QStringLiteral("--remplacer")}}) {
            const CommandRun run = runBackup(QStringList{QStringLiteral("--output"), output, QStringLiteral("--database"), databasePath()} + extra,
                                             documents->path());
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.contains(QStringLiteral("est la base de donnees elle-meme"))) << run.err.toStdString();
            EXPECT_EQ(checksum(databasePath()), before);
            // Replacing the output by renaming a new file over it would turn the link into a
            // regular file while the database kept its bytes, so the checksum alone would miss it.
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_EQ(othersIn(folder, names), QStringList());
        }
    }
    // The database given through the link, the output by its real name.
    const CommandRun run = runBackup({QStringLiteral("--output"), databasePath(), QStringLiteral("--database"), link, QStringLiteral("--remplacer")},
                                     documents->path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(checksum(databasePath()), before);
    // Opens the database and counts its rows, showing that it is still usable as well as
    // unchanged.
    EXPECT_EQ(count(databasePath(), QStringLiteral("weighings")), 50);
}

// An earlier file at the output (a report, an older backup) stays unless --remplacer is given;
// then it is replaced whole by the checked copy.
TEST_F(BackupCommandTest, AnExistingOutputIsReplacedOnlyWhenAsked)
{
    addWeighings(20, QStringLiteral("history"));
    // The output is deliberately not a database: both the refusal and the replacement must work
    // whatever the earlier file holds.
    const QString output = documents->filePath(QStringLiteral("rapport.csv"));
    QFile earlier(output);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("code;poids\r\nA-1;12,5\r\n");
    // Closing writes out the buffered bytes, so the checksum below covers the complete file.
    earlier.close();
    const QByteArray before = checksum(output);

    const CommandRun refused = runBackup({QStringLiteral("--output"), output, QStringLiteral("--database"), databasePath()}, documents->path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("existe deja (ajoutez --remplacer pour le remplacer)"))) << refused.err.toStdString();
    EXPECT_EQ(checksum(output), before);
    EXPECT_EQ(othersIn(documents->path(), {QStringLiteral("tarvelo.db"), QStringLiteral("rapport.csv")}), QStringList());

    // Here --remplacer comes before the other options, while the previous test puts it last; its
    // position must not matter.
    const CommandRun replaced =
        runBackup({QStringLiteral("--remplacer"), QStringLiteral("--output"), output, QStringLiteral("--database"), databasePath()}, documents->path());
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    EXPECT_EQ(BackupFileCheck::problemWith(output), std::nullopt);
    EXPECT_EQ(count(output, QStringLiteral("weighings")), 20);
    EXPECT_EQ(othersIn(documents->path(), {QStringLiteral("tarvelo.db"), QStringLiteral("rapport.csv")}), QStringList());
}

// A folder that takes no file is what is said, not the database (which is only read).
TEST_F(BackupCommandTest, AFolderThatTakesNoFileIsNamed)
{
    const QString folder = documents->filePath(QStringLiteral("lecture-seule"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Read and search permission without write: the folder can be listed and entered, but no file
    // can be created in it.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    const QString output = QDir(folder).filePath(QStringLiteral("copie.db"));
    const CommandRun run =
        runBackup({QStringLiteral("--output"), output, QStringLiteral("--database"), databasePath()}, documents->path(), true);
    // Write permission comes back before the checks, so that the temporary folder can be cleaned
    // up whatever they find.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Impossible d'ecrire dans le dossier de sauvegarde: ") + folder)) << run.err.toStdString();
    // This wording would blame a read-only database. The folder's own name has a hyphen,
    // lecture-seule, so the path in the message does not match the text with a space.
    EXPECT_FALSE(run.err.contains(QStringLiteral("lecture seule"))) << run.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The copy the window's backups make, into a folder that takes no file: the folder is named.
TEST_F(BackupCommandTest, TheWindowsCopyIntoAFolderThatTakesNoFileNamesTheFolder)
{
    const QString folder = documents->filePath(QStringLiteral("fermee"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    sqlite3 *source = nullptr;
    // Opened read-only because the copy only reads its source, and before the rights are reduced
    // below.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(databasePath()).constData(), &source, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Declared outside the block to outlive it. If no exception is thrown it stays empty and the
    // final comparison fails.
    QString message;
    {
        // Root ignores file modes, so the copy has to run under reduced rights. The block limits
        // them to the copy and ends before the folder's permissions are restored.
        const PermissionChecksEnforced ordinaryUser;
        try {
            SqliteBackup::copyWhole(source, QDir(folder).filePath(QStringLiteral("tarvelo-2025-03-01_08-00-00.db.partial")));
        } catch (const DatabaseException &error) {
            message = QString::fromUtf8(error.what());
        }
    }
    sqlite3_close(source);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The message must name the folder alone, not the .partial file the copy was asked to write.
    EXPECT_EQ(message, QStringLiteral("Impossible d'ecrire dans le dossier de sauvegarde: ") + folder);
}
