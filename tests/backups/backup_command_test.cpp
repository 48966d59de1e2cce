#include "backups_fixture.h"

#include "core/database/backup_file_check.h"
#include "support/not_a_database_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

CommandRun runBackup(const QStringList &arguments, const QString &home)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARVELO_PROGRAM), QStringList{QStringLiteral("backup")} + arguments);
    program.waitForFinished(60000);
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

class BackupCommandTest : public BackupsFixture {};

TEST_F(BackupCommandTest, WritesACheckedCopyOfTheDatabase)
{
    addWeighings(500, QStringLiteral("history"));
    const QString output = documents->filePath(QStringLiteral("out/copy.db"));
    const CommandRun run = runBackup({QStringLiteral("--output"), output, QStringLiteral("--database=") + databasePath()}, documents->path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Sauvegarde ecrite dans ") + output)) << run.out.toStdString();
    EXPECT_EQ(BackupFileCheck::problemWith(output), std::nullopt);
    EXPECT_EQ(count(output, QStringLiteral("weighings")), 500);
    EXPECT_EQ(QFileInfo(output).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral(".partial")));
}

TEST_F(BackupCommandTest, WrongOptionsAndUnusableFilesAreRefused)
{
    QTemporaryDir home;
    const QString missing = documents->filePath(QStringLiteral("missing.db"));
    const QString notADatabase = documents->filePath(QStringLiteral("notes.db"));
    ASSERT_TRUE(writeNotADatabaseFile(notADatabase));
    const QString output = documents->filePath(QStringLiteral("copy.db"));
    struct Case {
        const char *name;
        QStringList arguments;
        int status;
        QString message;
    };
    const QList<Case> cases{
        {"no output", {QStringLiteral("--database"), databasePath()}, 2, QStringLiteral("Option --output manquante")},
        {"unknown option", {QStringLiteral("--output"), output, QStringLiteral("--format"), QStringLiteral("pdf")}, 2,
         QStringLiteral("Option inconnue: \"--format\"")},
        {"value missing", {QStringLiteral("--output")}, 2, QStringLiteral("Valeur manquante apres --output")},
        {"output is the database", {QStringLiteral("--output"), databasePath(), QStringLiteral("--database"), databasePath()}, 2,
         QStringLiteral("Le fichier de sortie ne peut pas etre la base elle-meme")},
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
        EXPECT_FALSE(QFileInfo::exists(output));
        EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral(".partial")));
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
    // The default database would be in the documents folder of that home: never created.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Documents/tarvelo.db"))));
}
