/*
 * Derives the backups folder and the names in it from the database's path, so the folder sits
 * beside the database. Nothing is cached: a query reads the directory again, and a backup's date
 * comes from its file name alone. A copy still under its partial name stays invisible to entries,
 * and so to hasBackupOf and removeBeyondKept, until it is renamed.
 */
#include "features/backups/data/services/backup_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString stampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss");

// Anchored at both ends, so a partial file or a copy renamed by hand does not match. The capture
// is the stamp that stampFormat reads back.
const QRegularExpression &backupName()
{
    static const QRegularExpression pattern(QStringLiteral("^tarvelo-(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})\\.db$"));
    return pattern;
}

} // namespace

BackupFolder::BackupFolder(QString databaseFilePath) : _databaseFilePath(std::move(databaseFilePath)) {}

QString BackupFolder::path() const
{
    return QFileInfo(_databaseFilePath).absoluteDir().filePath(folderName);
}

bool BackupFolder::make() const
{
    if (!QFileInfo(path()).isDir() && !QDir().mkpath(path())) {
        return false;
    }
    // Also applied to a folder that was already there, so wider rights on it are narrowed again.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

QString BackupFolder::backupPathFor(const QDateTime &moment) const
{
    return QDir(path()).filePath(QStringLiteral("tarvelo-%1.db").arg(moment.toString(stampFormat)));
}

QString BackupFolder::keptCurrentPathFor(const QDateTime &moment) const
{
    return QFileInfo(_databaseFilePath).absoluteDir().filePath(QStringLiteral("tarvelo-avant-restauration-%1.db").arg(moment.toString(stampFormat)));
}

QList<BackupEntry> BackupFolder::entries() const
{
    QList<BackupEntry> found;
    // The stamp has a fixed width with the largest unit first, so reversed name order is newest
    // first: 2024-03-10 comes before 2024-03-09.
    const QFileInfoList files = QDir(path()).entryInfoList({QStringLiteral("tarvelo-*.db")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch match = backupName().match(file.fileName());
        if (!match.hasMatch()) {
            continue;
        }
        // Month 13 fits the pattern but makes no date, so such a file is dropped here.
        const QDateTime takenAt = QDateTime::fromString(match.captured(1), stampFormat);
        if (takenAt.isValid()) {
            found << BackupEntry{file.absoluteFilePath(), file.fileName(), takenAt, file.size()};
        }
    }
    return found;
}

bool BackupFolder::hasBackupOf(const QDate &day) const
{
    for (const BackupEntry &entry : entries()) {
        if (entry.takenAt.date() == day) {
            return true;
        }
    }
    return false;
}

void BackupFolder::removeBeyondKept() const
{
    const QList<BackupEntry> all = entries();
    // Relies on the newest-first order: of 16 entries, indexes 14 and 15 go.
    for (qsizetype i = kept; i < all.size(); ++i) {
        QFile::remove(all.at(i).filePath);
    }
}

void BackupFolder::removeUnfinished() const
{
    // A filter must match the whole name, so the journal needs its own.
    const QStringList leftovers = QDir(path()).entryList({QStringLiteral("tarvelo-*.partial"), QStringLiteral("tarvelo-*.partial-journal")}, QDir::Files);
    for (const QString &leftover : leftovers) {
        QFile::remove(QDir(path()).filePath(leftover));
    }
}

void BackupFolder::removePartial(const QString &backupPath)
{
    QFile::remove(partialPathOf(backupPath));
    QFile::remove(partialPathOf(backupPath) + QStringLiteral("-journal"));
}

QString BackupFolder::partialPathOf(const QString &backupPath)
{
    return backupPath + QStringLiteral(".partial");
}
