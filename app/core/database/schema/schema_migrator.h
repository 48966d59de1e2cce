#pragma once

#include "core/database/sqlite/database_open_failure.h"

#include <QString>

class DatabaseException;
class SqliteConnection;

// Opens the database file and brings its schema to the current version: a fresh file gets every
// table, an older one runs the upgrade steps. The whole change and the version write form one
// transaction, so a failure leaves the file exactly as it was. A file from a newer version of
// the application is refused without any change. Every failure is raised as a
// DatabaseOpenException that tells the user why, in French, SQLite's own text after a colon.
class SchemaMigrator {
public:
    static constexpr int currentVersion = 7;

    static void open(SqliteConnection &connection, const QString &filePath);
    static void migrate(SqliteConnection &connection);

    static void createTables(SqliteConnection &connection);
    static void upgrade(SqliteConnection &connection, int from);
    static void addIndexes(SqliteConnection &connection);

private:
    static DatabaseOpenFailure failureOf(const SqliteConnection &connection, int from, const DatabaseException &error);
    static void rollBack(SqliteConnection &connection);
    static void inTransaction(SqliteConnection &connection, int from, void (*change)(SqliteConnection &, int));
};
