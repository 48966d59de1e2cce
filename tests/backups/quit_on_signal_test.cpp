#include "core/database/app_database.h"
#include "features/backups/data/services/backup_file_check.h"
#include "raw_database_file.h"
#include "support/eventually.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

// The real program, on a home of its own with a database holding weighings, ended by a signal as a
// session log-out, a shutdown, "kill", Ctrl+C or a closed terminal end it: it takes its backup at
// quit as when its window is closed.
class QuitOnSignalTest : public ::testing::Test {
protected:
    static constexpr int timeout = 60000;

    void SetUp() override
    {
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        auto database = std::make_shared<AppDatabase>(databasePath());
        ASSERT_FALSE(QCoro::waitFor(database->open()).has_value());
        database.reset();
        addWeighings(300, QStringLiteral("avant"));
    }

    QString databasePath() const { return QDir(home.path()).filePath(QStringLiteral("Documents/tarvelo.db")); }
    QDir backups() const { return QDir(QDir(home.path()).filePath(QStringLiteral("Documents/tarvelo-sauvegardes"))); }
    QStringList backupNames() const { return backups().entryList({QStringLiteral("tarvelo-*.db")}, QDir::Files, QDir::Name); }

    void addWeighings(int count, const QString &prefix)
    {
        RawDatabaseFile file(databasePath());
        file.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO weighings (weighing_code, weight1, weight2, net_weight, status) "
                                    "SELECT '%2-' || i, 1200.5, 200.25, 1000.25, 'completed' FROM n")
                         .arg(count)
                         .arg(prefix));
    }

    static qint64 weighingsIn(const QString &filePath)
    {
        RawDatabaseFile file(filePath);
        return file.scalar(QStringLiteral("SELECT COUNT(*) FROM weighings")).toLongLong();
    }

    void start(QProcess &program)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home.path()).filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TARVELO_PROGRAM), {QStringLiteral("--backend-url"), QStringLiteral("http://127.0.0.1:9")});
        ASSERT_TRUE(program.waitForStarted(timeout));
    }

    // The first start of the day takes a backup once the database is open: the program is then
    // ready. That backup is given an earlier name, so the one taken at quit has a name of its own
    // even within the same second.
    void awaitDailyBackup(QProcess &program)
    {
        ASSERT_EVENTUALLY(backupNames().size() == 1 || program.state() == QProcess::NotRunning, timeout);
        ASSERT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();
        const QString earlier = QStringLiteral("tarvelo-%1_00-00-00.db").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        ASSERT_TRUE(backups().rename(backupNames().constFirst(), earlier));
    }

    QTemporaryDir home;
    QTemporaryDir runtime;
};

TEST_F(QuitOnSignalTest, TermIntAndHupEndTheProgramWithItsBackupAtQuit)
{
    int round = 0;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        ASSERT_TRUE(backups().removeRecursively());
        QProcess program;
        start(program);
        awaitDailyBackup(program);
        // Written after the daily backup: only a copy taken at quit holds them.
        addWeighings(20, QStringLiteral("pendant-%1").arg(++round));
        const qint64 expected = weighingsIn(databasePath());

        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signalNumber), 0);
        ASSERT_TRUE(program.waitForFinished(timeout)) << "still running after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

        const QStringList names = backupNames();
        ASSERT_EQ(names.size(), 2) << names.join(QLatin1Char(' ')).toStdString();
        const QString atQuit = backups().filePath(names.constLast());
        EXPECT_EQ(BackupFileCheck::problemWith(atQuit), std::nullopt);
        EXPECT_EQ(weighingsIn(atQuit), expected);
        EXPECT_TRUE(backups().entryList({QStringLiteral("*.partial*")}, QDir::Files).isEmpty());
    }
}
