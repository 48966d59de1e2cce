/*
 * Owns one SQLite handle and the statements prepared on it, keyed by their SQL text. Opening first
 * closes what was open, then stores the new handle, its path and a fresh opening number.
 * Statements stay cached until the connection closes, and are lent out as SqliteStatement objects.
 * A failed open, execute or prepare throws a DatabaseException with SQLite's message and extended
 * code.
 */
#include "core/database/sqlite/sqlite_connection.h"

#include "core/database/sqlite/database_exception.h"

#include <sqlite3.h>

#include <atomic>

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::open(const QString &filePath)
{
    openWith(filePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

// Weighing journal verification
void SqliteConnection::openExistingForReading(const QString &filePath)
{
    openWith(filePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    execute("PRAGMA query_only = 1");
}

void SqliteConnection::openWith(const QString &filePath, int flags)
{
    close();
    sqlite3 *database = nullptr;
    const int code = sqlite3_open_v2(filePath.toUtf8().constData(), &database, flags, nullptr);
    if (code != SQLITE_OK) {
        // Message and code are copied out before the close, since both are read from the handle.
        const std::string message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
        const int extendedCode = database ? sqlite3_extended_errcode(database) : code;
        sqlite3_close(database);
        throw DatabaseException(message, extendedCode);
    }
    sqlite3_busy_timeout(database, busyTimeoutMs);
    _database = database;
    _filePath = filePath;
    // Shared by all connections of the process, hence atomic. Numbers start at 1 and no two
    // openings get the same one, so stamps taken across a reopening differ.
    static std::atomic<quint64> openings = 0;
    _opening = ++openings;
}

bool SqliteConnection::isReadOnly() const
{
    return _database && sqlite3_db_readonly(_database, "main") == 1;
}

void SqliteConnection::close()
{
    // Statements go first: sqlite3_close fails with SQLITE_BUSY while one remains. A
    // SqliteStatement still in use would point to a finalized statement, so none may outlive this
    // call.
    for (auto &[sql, statement] : _statements) {
        sqlite3_finalize(statement);
    }
    _statements.clear();
    if (_database) {
        sqlite3_close(_database);
        _database = nullptr;
    }
}

void SqliteConnection::fail() const
{
    throw DatabaseException(sqlite3_errmsg(_database), sqlite3_extended_errcode(_database));
}

void SqliteConnection::execute(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(_database, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(_database);
        sqlite3_free(error);
        throw DatabaseException(message, sqlite3_extended_errcode(_database));
    }
}

SqliteStatement SqliteConnection::prepare(const std::string &sql)
{
    auto cached = _statements.find(sql);
    if (cached != _statements.end()) {
        // The same sqlite3_stmt is lent each time. Two live objects for one SQL text would share
        // cursor and bindings, and the first to go would reset the other.
        return SqliteStatement(_database, cached->second);
    }
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(_database, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
        != SQLITE_OK) {
        fail();
    }
    _statements.emplace(sql, statement);
    return SqliteStatement(_database, statement);
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(_database);
}

int SqliteConnection::changes() const
{
    return sqlite3_changes(_database);
}

SqliteConnection::ContentStamp SqliteConnection::contentStamp()
{
    SqliteStatement version = prepare("PRAGMA data_version");
    version.step();
    // Three rows inserted here raise the total by 3 and leave data_version alone; a commit by
    // another connection does the reverse.
    return {_opening, sqlite3_total_changes64(_database), version.int64At(0)};
}

int SqliteConnection::userVersion()
{
    return int(integerOf("PRAGMA user_version;"));
}

qint64 SqliteConnection::integerOf(const std::string &sql)
{
    SqliteStatement statement = prepare(sql);
    return statement.step() ? statement.int64At(0) : 0;
}
