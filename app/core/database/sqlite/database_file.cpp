#include "core/database/sqlite/database_file.h"

#include "core/database/sqlite/database_open_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Reason = DatabaseOpenFailure::Reason;

[[noreturn]] void refuse(Reason reason, const QString &filePath, const QString &detail)
{
    throw DatabaseOpenException({reason, filePath, detail});
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The nearest part of the path that exists: a folder that cannot take the missing ones is
// read-only; a file in the middle of the path means the folder is not where it should be.
bool nearestExistingPartIsFolder(const QString &folder)
{
    QFileInfo part(folder);
    while (!part.exists() && !part.isRoot() && part.absoluteFilePath() != part.absolutePath()) {
        part = QFileInfo(part.absolutePath());
    }
    return part.isDir();
}

// An empty file is taken as a new database: it gets a new file's mode before SQLite writes the
// schema into it (and gives its journal the same mode). A file that holds data keeps its own.
void restrictIfEmpty(const QString &filePath)
{
    const int descriptor = ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0
        && (status.st_mode & 07777) != DatabaseFile::newFileMode) {
        // A file of another owner stays as it is: SQLite then reports what it can do with it.
        (void)::fchmod(descriptor, DatabaseFile::newFileMode);
    }
    ::close(descriptor);
}

} // namespace

void DatabaseFile::prepare(const QString &filePath)
{
    const QFileInfo file(filePath);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        refuse(nearestExistingPartIsFolder(folder) ? Reason::readOnly : Reason::misplaced, filePath,
               QStringLiteral("dossier impossible a creer : %1").arg(folder));
    }
    if (file.isDir()) {
        refuse(Reason::misplaced, filePath, QStringLiteral("c'est un dossier, pas un fichier"));
    }
    if (file.exists() || file.isSymLink()) {
        restrictIfEmpty(filePath);
        return;
    }
    const int descriptor = ::open(QFile::encodeName(filePath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
    if (descriptor < 0) {
        const int error = errno;
        if (error == EEXIST) {
            return;
        }
        const bool readOnly = error == EACCES || error == EPERM || error == EROFS;
        const bool misplaced = error == ENOTDIR || error == ENOENT || error == EISDIR;
        refuse(readOnly ? Reason::readOnly : misplaced ? Reason::misplaced : Reason::unusable, filePath,
               QStringLiteral("creation du fichier impossible : %1").arg(systemText(error)));
    }
    ::close(descriptor);
}

void DatabaseFile::checkWritable(const QString &filePath, bool openedReadOnly)
{
    if (openedReadOnly) {
        refuse(Reason::readOnly, filePath, QStringLiteral("le fichier n'accepte pas l'ecriture"));
    }
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!folderTakesNewFiles(folder)) {
        refuse(Reason::readOnly, filePath, QStringLiteral("le dossier %1 n'accepte pas de nouveau fichier").arg(folder));
    }
}

// Tried rather than read from the permissions: what counts is whether SQLite will be able to
// write its journal there, whatever the privileges or the file system.
bool DatabaseFile::folderTakesNewFiles(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tarvelo-write-check-XXXXXX")));
    return probe.open();
}

DatabaseOpenFailure::Reason DatabaseFile::reasonFor(int sqliteCode, const QString &filePath)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Reason::unreadable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Reason::locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Reason::readOnly;
    case SQLITE_CANTOPEN:
        return folderTakesNewFiles(QFileInfo(filePath).absolutePath()) ? Reason::unusable : Reason::readOnly;
    default:
        return Reason::unusable;
    }
}

namespace {

bool flushPath(const QString &path, int flags)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool flushed = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return flushed;
}

} // namespace

bool DatabaseFile::flushToDisk(const QString &filePath)
{
    return flushPath(filePath, O_RDONLY);
}

bool DatabaseFile::flushFolderOf(const QString &filePath)
{
    return flushPath(QFileInfo(filePath).absolutePath(), O_RDONLY | O_DIRECTORY);
}
