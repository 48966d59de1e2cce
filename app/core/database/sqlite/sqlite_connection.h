#pragma once

#include "core/database/sqlite/sqlite_statement.h"

#include <QString>

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection with a cache of prepared statements. Used by one thread only.
class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // How long a statement waits for a lock that another connection or program holds.
    static constexpr int busyTimeoutMs = 5000;

    // Opens (and creates when missing) the file; throws DatabaseException on failure.
    void open(const QString &filePath);
    void close();
    // Weighing journal verification: opens an existing file without creating it and refuses every
    // write on this connection (a hot journal left by a crash is still rolled back by SQLite).
    void openExistingForReading(const QString &filePath);
    bool isOpen() const { return _database != nullptr; }
    const QString &filePath() const { return _filePath; }
    // SQLite could open the file for reading only.
    bool isReadOnly() const;

    // Runs statements without parameters (schema changes, transaction control).
    void execute(const std::string &sql);
    SqliteStatement prepare(const std::string &sql);
    // The first column of the first row of a statement without parameters, as an integer (0
    // without a row or for NULL): a count, a largest id, a pragma.
    qint64 integerOf(const std::string &sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    // Equal stamps mean nothing was written to the file in between: the same opening of it, no
    // row changed through this connection and no commit by any other (PRAGMA data_version).
    struct ContentStamp {
        quint64 opening = 0;
        qint64 totalChanges = 0;
        qint64 dataVersion = 0;
        bool operator==(const ContentStamp &) const = default;
    };
    ContentStamp contentStamp();
    int userVersion();

    // Backups: SQLite's own handle, for its online backup of this connection's database.
    sqlite3 *handle() const { return _database; }

private:
    [[noreturn]] void fail() const;
    void openWith(const QString &filePath, int flags);

    sqlite3 *_database = nullptr;
    QString _filePath;
    quint64 _opening = 0;
    std::unordered_map<std::string, sqlite3_stmt *> _statements;
};
