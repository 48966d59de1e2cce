#include "core/database/sqlite/sqlite_backup.h"

#include "core/database/sqlite/coalescing_vfs.h"
#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/database_file.h"
#include "core/database/sqlite/database_open_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

[[noreturn]] void failOn(sqlite3 *database, int code)
{
    const std::string message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    throw DatabaseException(message, database ? sqlite3_extended_errcode(database) : code);
}

bool isBusy(int code)
{
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

} // namespace

SqliteBackup::SqliteBackup(sqlite3 *source, const QString &targetPath)
{
    if (!source) {
        throw DatabaseException("no open database to copy");
    }
    QFile::remove(targetPath);
    QFile::remove(targetPath + QStringLiteral("-journal"));
    // Made empty first, readable by its owner only as the database is. A folder that takes no file
    // is said as such: the database itself is not the one that cannot be written.
    try {
        DatabaseFile::prepare(targetPath);
    } catch (const DatabaseOpenException &error) {
        throw DatabaseException(QStringLiteral("Impossible d'ecrire dans le dossier de sauvegarde: %1")
                                    .arg(QDir::toNativeSeparators(QFileInfo(targetPath).absolutePath())),
                                error.code());
    }
    // Written page after page from start to end: gathered into large writes on the way.
    const int opened = sqlite3_open_v2(QFile::encodeName(targetPath).constData(), &_target,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, CoalescingVfs::name());
    if (opened != SQLITE_OK) {
        const std::string message = _target ? sqlite3_errmsg(_target) : sqlite3_errstr(opened);
        sqlite3_close(_target);
        _target = nullptr;
        throw DatabaseException(message, opened);
    }
    // No rollback journal and no flush at each step: a copy that fails is removed whole, never
    // rolled back, and a finished one is flushed once (flushToDisk) before it takes its name.
    sqlite3_exec(_target, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    _backup = sqlite3_backup_init(_target, "main", source, "main");
    if (!_backup) {
        const std::string message = sqlite3_errmsg(_target);
        const int code = sqlite3_extended_errcode(_target);
        _finish();
        throw DatabaseException(message, code);
    }
}

SqliteBackup::~SqliteBackup()
{
    _finish();
}

bool SqliteBackup::step(int pages)
{
    if (!_backup) {
        return true;
    }
    if (_stepBound > 0 && ++_steps > _stepBound) {
        pages = -1;
    }
    const int code = sqlite3_backup_step(_backup, pages);
    if (_stepBound == 0) {
        _stepBound = 4 * (sqlite3_backup_pagecount(_backup) / pagesPerStep + 1) + 64;
    }
    if (code == SQLITE_OK || isBusy(code)) {
        return false;
    }
    const int finished = sqlite3_backup_finish(_backup);
    _backup = nullptr;
    const int written = sqlite3_file_control(_target, "main", CoalescingVfs::flushControl, nullptr);
    if (code != SQLITE_DONE || finished != SQLITE_OK || (written != SQLITE_OK && written != SQLITE_NOTFOUND)) {
        // The target is closed before the error goes up, so that its file can be removed at once.
        const std::string message = sqlite3_errmsg(_target);
        const int extendedCode = sqlite3_extended_errcode(_target);
        _finish();
        throw DatabaseException(message, extendedCode);
    }
    _finish();
    return true;
}

void SqliteBackup::_finish()
{
    if (_backup) {
        sqlite3_backup_finish(_backup);
        _backup = nullptr;
    }
    if (_target) {
        sqlite3_close(_target);
        _target = nullptr;
    }
}

void SqliteBackup::copyWhole(sqlite3 *source, const QString &targetPath)
{
    SqliteBackup backup(source, targetPath);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!backup.step(-1)) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw DatabaseException("database locked by another program", SQLITE_BUSY);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    flushToDisk(targetPath);
}

void SqliteBackup::flushToDisk(const QString &targetPath)
{
    if (!DatabaseFile::flushToDisk(targetPath)) {
        throw DatabaseException(QStringLiteral("the copy could not be written to the disk: %1").arg(targetPath));
    }
}

void SqliteBackup::replaceContent(sqlite3 *source, sqlite3 *target)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        failOn(target, sqlite3_errcode(target));
    }
    int code = SQLITE_OK;
    // Another program may hold the target for a moment, as for any write (the connection's
    // own busy time-out does not apply to a backup).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        code = sqlite3_backup_step(backup, -1);
        if (isBusy(code)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } while (isBusy(code) && std::chrono::steady_clock::now() < deadline);
    // Finishing before the end rolls the target's transaction back.
    const int finished = sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) {
        failOn(target, code);
    }
    if (finished != SQLITE_OK) {
        failOn(target, finished);
    }
}
