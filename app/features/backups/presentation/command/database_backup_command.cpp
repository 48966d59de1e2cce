/*
 * Runs a backup from the command line, from the arguments to an exit status. The options are read
 * and the paths checked first, then the source is opened read-only, and only then is anything
 * created in the output folder. The copy is written under a reserved name beside the target,
 * checked, and moved to its final name last, so the target never holds a half-written copy. Once
 * the name is reserved, the failures handled in _run remove the partial file before they return.
 * Messages go to the two streams given to the constructor.
 */
#include "features/backups/presentation/command/database_backup_command.h"

#include "core/database/sqlite/sqlite_backup.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/platform/documents_directory.h"
#include "core/utils/database_write_guard.h"
#include "features/backups/data/services/backup_file_check.h"
#include "features/backups/presentation/backups_table_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// The options can be used only when `error` is empty. An empty databasePath means the option was
// not given.
struct BackupOptions {
    QString outputPath;
    QString databasePath;
    bool replace = false;
    QString error;
};

// Stops at the first error, so that is the one reported. An option given twice keeps its last
// value.
BackupOptions parse(const QStringList &arguments)
{
    BackupOptions options;
    for (qsizetype i = 0; i < arguments.size() && options.error.isEmpty(); ++i) {
        QString name = arguments.at(i);
        std::optional<QString> value;
        // Splits at the first equals sign only: "--output=a=b.db" gives the name "--output" and
        // the value "a=b.db".
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); name.startsWith(QStringLiteral("--")) && equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        // This option takes no value: "--remplacer=oui" skips this branch, finds no target below
        // and is reported as unknown.
        if (name == QStringLiteral("--remplacer") && !value) {
            options.replace = true;
            continue;
        }
        QString *target = name == QStringLiteral("--output") ? &options.outputPath
                          : name == QStringLiteral("--database") ? &options.databasePath
                                                                  : nullptr;
        // The value is either the part after the equals sign or the next argument. In the second
        // case the index moves past it: for "--output a.db", the loop goes on after "a.db".
        if (!target) {
            options.error = QStringLiteral("Option inconnue: \"%1\"").arg(arguments.at(i));
        } else if (!value && i + 1 >= arguments.size()) {
            options.error = QStringLiteral("Valeur manquante apres %1").arg(name);
        } else {
            *target = value ? *value : arguments.at(++i);
            // Catches "--output=" and an empty argument. For --database, an empty path would
            // otherwise be taken as not given, and the default database would be copied.
            if (target->isEmpty()) {
                options.error = QStringLiteral("Fichier vide apres %1").arg(name);
            }
        }
    }
    if (options.error.isEmpty() && options.outputPath.isEmpty()) {
        options.error = QStringLiteral("Option --output manquante");
    }
    return options;
}

// The database opened for reading only: a backup never changes it, nor creates it.
class ReadConnection {
public:
    // A failed open is kept in _error instead of thrown, and handle() then gives null. NOMUTEX
    // leaves out SQLite's lock on the connection, so only one thread at a time may use it.
    explicit ReadConnection(const QString &path)
    {
        const int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &_database, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (code != SQLITE_OK) {
            // SQLite usually gives a handle even when the open fails, and it holds the detailed
            // message; there is none when memory ran out, hence the text made from the code alone.
            _error = _database ? QString::fromUtf8(sqlite3_errmsg(_database)) : QString::fromUtf8(sqlite3_errstr(code));
        } else {
            sqlite3_busy_timeout(_database, SqliteConnection::busyTimeoutMs);
        }
    }
    // Also needed after a failed open, since that handle must be closed too; closing null does
    // nothing.
    ~ReadConnection() { sqlite3_close(_database); }
    ReadConnection(const ReadConnection &) = delete;
    ReadConnection &operator=(const ReadConnection &) = delete;

    sqlite3 *handle() const { return _error.isEmpty() ? _database : nullptr; }
    const QString &error() const { return _error; }

private:
    sqlite3 *_database = nullptr;
    QString _error;
};

QString alreadyThere(const QString &outputPath)
{
    return QStringLiteral("Sauvegarde impossible: le fichier %1 existe deja (ajoutez --remplacer pour le remplacer)")
        .arg(QDir::toNativeSeparators(outputPath));
}

// A name of its own beside the target for the copy while it is written and checked: an existing
// file is never taken for it. The folder is made when missing.
std::optional<QString> freePartialPath(const QString &outputPath)
{
    if (!QDir().mkpath(QFileInfo(outputPath).absolutePath())) {
        return std::nullopt;
    }
    // Opening creates the file under a unique name, which reserves it. With automatic removal off
    // it outlives this object, and from then on the caller must remove or rename it.
    QTemporaryFile reserved(outputPath + QStringLiteral(".partial-XXXXXX"));
    if (!reserved.open()) {
        return std::nullopt;
    }
    reserved.setAutoRemove(false);
    return reserved.fileName();
}

// Gives the checked copy its name: replacing the file there only when asked, otherwise failing
// with EEXIST even when a file appeared there since the options were read.
bool moveIntoPlace(const QString &from, const QString &to, bool replace)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // The copy lies in the target's folder, so rename swaps it in as one step: a reader sees the
    // old file or the new one.
    if (replace) {
        return std::rename(source.constData(), target.constData()) == 0;
    }
    // On failure errno is left for the caller, which tells a taken name (EEXIST) from other
    // errors.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // File systems without the flag: a hard link fails on an existing name in the same way.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // Until the unlink, both names lead to the same file. The result of the unlink is not looked
    // at, because the backup already has its final name.
    if (::link(source.constData(), target.constData()) != 0) {
        return false;
    }
    ::unlink(source.constData());
    return true;
}

} // namespace

DatabaseBackupCommand::DatabaseBackupCommand(std::shared_ptr<IDocumentsDirectory> documents, std::FILE *out, std::FILE *err)
    : _documents(std::move(documents)), _out(out), _err(err)
{
}

QString DatabaseBackupCommand::usage()
{
    return QStringLiteral("Usage: tarvelo backup --output FICHIER [--database FICHIER] [--remplacer]");
}

// Turns an exception that _run lets through into a message and the `failed` status.
int DatabaseBackupCommand::run(const QStringList &arguments)
{
    try {
        return _run(arguments);
    } catch (const std::exception &error) {
        return _fail(failed, QStringLiteral("Sauvegarde impossible: %1").arg(QString::fromUtf8(error.what())));
    }
}

int DatabaseBackupCommand::_run(const QStringList &arguments)
{
    const BackupOptions options = parse(arguments);
    if (!options.error.isEmpty()) {
        return _fail(wrongUsage, options.error + QLatin1Char('\n') + usage());
    }
    const QString databasePath = _databasePath(options.databasePath);
    if (databasePath.isEmpty()) {
        return _fail(failed, QStringLiteral("Dossier des documents introuvable: indiquez la base avec --database"));
    }
    if (!QFileInfo(databasePath).isFile()) {
        return _fail(failed, QStringLiteral("Base de donnees introuvable: %1").arg(QDir::toNativeSeparators(databasePath)));
    }
    const QString outputPath = QFileInfo(options.outputPath).absoluteFilePath();
    // Asked before any folder or file is made, so a refusal leaves nothing behind.
    if (const std::optional<QString> refusal = DatabaseWriteGuard::refusalFor(outputPath, databasePath)) {
        return _fail(failed, QStringLiteral("Sauvegarde impossible: %1").arg(*refusal));
    }
    const QFileInfo existing(outputPath);
    if (existing.isDir()) {
        return _fail(failed, QStringLiteral("Sauvegarde impossible: un dossier porte deja ce nom: %1").arg(QDir::toNativeSeparators(outputPath)));
    }
    // exists() follows links, so a link whose target is gone counts as missing; isSymLink() makes
    // it count as a taken name.
    if ((existing.exists() || existing.isSymLink()) && !options.replace) {
        return _fail(failed, alreadyThere(outputPath));
    }
    // Opened before the name is reserved, so a database that cannot be opened leaves no partial
    // file.
    ReadConnection source(databasePath);
    if (!source.handle()) {
        return _fail(failed, QStringLiteral("Base de donnees illisible (%1) : %2").arg(QDir::toNativeSeparators(databasePath), source.error()));
    }
    const std::optional<QString> reserved = freePartialPath(outputPath);
    if (!reserved) {
        return _fail(failed, QStringLiteral("Impossible d'ecrire dans le dossier de sauvegarde: %1")
                                 .arg(QDir::toNativeSeparators(existing.absolutePath())));
    }
    const QString partialPath = *reserved;
    // Caught here rather than in run(), because only this method knows the partial file to remove.
    try {
        SqliteBackup::copyWhole(source.handle(), partialPath);
    } catch (const std::exception &error) {
        QFile::remove(partialPath);
        return _fail(failed, QStringLiteral("Sauvegarde impossible: %1").arg(QString::fromUtf8(error.what())));
    }
    if (const std::optional<QString> problem = BackupFileCheck::integrityProblem(partialPath)) {
        QFile::remove(partialPath);
        return _fail(failed, QStringLiteral("Sauvegarde refusee a la verification: %1").arg(*problem));
    }
    if (!moveIntoPlace(partialPath, outputPath, options.replace)) {
        // Read before the removal, which may change errno.
        const bool taken = errno == EEXIST;
        QFile::remove(partialPath);
        return _fail(failed, taken ? alreadyThere(outputPath) : QStringLiteral("Ecriture impossible: %1").arg(QDir::toNativeSeparators(outputPath)));
    }
    std::fprintf(_out, "%s\n",
                 QStringLiteral("Sauvegarde ecrite dans %1 (%2)")
                     .arg(QDir::toNativeSeparators(outputPath), BackupsTableModel::sizeText(QFileInfo(outputPath).size()))
                     .toUtf8()
                     .constData());
    return written;
}

// Gives the status back so that callers can report and return in one statement.
int DatabaseBackupCommand::_fail(int status, const QString &message) const
{
    std::fprintf(_err, "%s\n", message.toUtf8().constData());
    return status;
}

// A path given by the user wins. Otherwise the database is looked for in the documents folder, and
// an empty result means that folder is unknown.
QString DatabaseBackupCommand::_databasePath(const QString &chosen) const
{
    if (!chosen.isEmpty()) {
        return chosen;
    }
    const QString folder = _documents ? _documents->path() : QString();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("tarvelo.db"));
}
