/*
 * Decides whether a path about to be written would hit the database or one of its SQLite side
 * files, and words the refusal in French. refusalFor() compares the target with the database
 * through sameFile(), then with the journal names, and returns nothing when neither matches. Files
 * are only looked up, not opened.
 */
#include "core/utils/database_write_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

std::optional<struct stat> statusOf(const QString &path)
{
    struct stat status {};
    // stat() follows symbolic links, so a link yields its target's identity; a dangling link
    // counts as no file.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

// The journals SQLite keeps beside a database while it writes: a hot one is what a crash
// recovery needs.
bool isJournalOf(const QString &target, const QString &databasePath)
{
    const QString database = QFileInfo(databasePath).canonicalFilePath();
    if (database.isEmpty()) {
        return false;
    }
    const QFileInfo targetInfo(target);
    // Only the folder is resolved, since canonicalFilePath() is empty for a file that does not
    // exist yet: with /link pointing to /srv, /link/data.db-wal becomes /srv/data.db-wal.
    const QString folder = QFileInfo(targetInfo.absolutePath()).canonicalFilePath();
    const QString resolved = folder.isEmpty() ? targetInfo.absoluteFilePath() : QDir(folder).filePath(targetInfo.fileName());
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString journal = database + QLatin1String(suffix);
        // The name catches a journal not yet created, the inode one reached through a link.
        if (resolved == journal || DatabaseWriteGuard::sameFile(target, journal)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool DatabaseWriteGuard::sameFile(const QString &first, const QString &second)
{
    const std::optional<struct stat> a = statusOf(first);
    const std::optional<struct stat> b = statusOf(second);
    // Inode numbers are unique only within one device, so both must match.
    return a && b && a->st_dev == b->st_dev && a->st_ino == b->st_ino;
}

std::optional<QString> DatabaseWriteGuard::refusalFor(const QString &target, const QString &databasePath)
{
    if (target.isEmpty() || databasePath.isEmpty()) {
        return std::nullopt;
    }
    if (sameFile(target, databasePath)) {
        return QStringLiteral("%1 est la base de donnees elle-meme (sous ce nom ou par un lien) : rien n'a ete ecrit")
            .arg(QDir::toNativeSeparators(target));
    }
    if (isJournalOf(target, databasePath)) {
        return QStringLiteral("%1 est le journal de la base de donnees : rien n'a ete ecrit").arg(QDir::toNativeSeparators(target));
    }
    return std::nullopt;
}
