/*
 * Gives each test a temporary folder with a real database and a backup service on it, plus helpers
 * to fill, count, hash, spoil and list files. Rows are added and counted through separate raw
 * connections, so the checks see the file itself and not what the application's connection
 * reports.
 */
#include "backups_fixture.h"

#include "core/database/app_database.h"
#include "features/backups/data/services/backup_service.h"
#include "raw_database_file.h"

#include <QCoro/QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

void BackupsFixture::SetUp()
{
    documents = std::make_shared<TemporaryDocumentsDirectory>();
    clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 1), QTime(8, 0)));
    database = std::make_shared<AppDatabase>(databasePath());
    ASSERT_FALSE(QCoro::waitFor(database->open()).has_value());
    service = std::make_shared<BackupService>(database, clock);
}

void BackupsFixture::TearDown()
{
    // The service was built on the database, so it goes first. The temporary folder outlives both,
    // until the fixture is destroyed.
    service.reset();
    database.reset();
}

QString BackupsFixture::databasePath() const
{
    return documents->filePath(QStringLiteral("tarvelo.db"));
}

QString BackupsFixture::backupsFolder() const
{
    return documents->filePath(QStringLiteral("tarvelo-sauvegardes"));
}

void BackupsFixture::addWeighings(int count, const QString &prefix)
{
    RawDatabaseFile file(databasePath());
    // `count` has to be at least 1, since the seed row comes out whatever it is. With 3 and
    // "before" the codes are before-1, before-2 and before-3.
    file.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO weighings (weighing_code, weight1, weight2, net_weight, status, origin) "
                                "SELECT '%2-' || i, 1200.5, 200.25, 1000.25, 'completed', printf('%%.80d', i) FROM n")
                     .arg(count)
                     .arg(prefix));
}

qint64 BackupsFixture::count(const QString &filePath, const QString &table)
{
    RawDatabaseFile file(filePath);
    return file.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

QByteArray BackupsFixture::checksum(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void BackupsFixture::damage(const QString &filePath)
{
    QFile file(filePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    ASSERT_GT(size, 8 * 4096);
    // The second page onwards: the header stays readable, the tables do not.
    file.seek(4096);
    // In a file of 40960 bytes the noise is 32768 bytes, from 4096 to 36863: the first and last
    // 4096 bytes stay, and so does the size.
    QByteArray noise(size - 2 * 4096, '\0');
    for (qsizetype i = 0; i < noise.size(); ++i) {
        noise[i] = char((i * 131 + 7) % 251);
    }
    file.write(noise);
}

QStringList BackupsFixture::backupFileNames() const
{
    return QDir(backupsFolder()).entryList(QDir::Files, QDir::Name);
}
