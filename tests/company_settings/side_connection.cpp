/*
 * Gives a test its own SQLite handle on a database file, reporting failures on the standard error
 * instead of throwing.
 */
#include "side_connection.h"

#include <QFile>

#include <sqlite3.h>

#include <cstdio>

SideConnection::SideConnection(const QString &file)
{
    // SQLite hands back a handle even when opening fails, so its message can be read here and the
    // destructor still has something to close.
    if (sqlite3_open(QFile::encodeName(file).constData(), &_database) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), sqlite3_errmsg(_database));
    }
}

SideConnection::~SideConnection()
{
    sqlite3_close(_database);
}

bool SideConnection::execute(const QString &sql)
{
    char *error = nullptr;
    const bool done = sqlite3_exec(_database, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!done) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), error ? error : "?");
    }
    sqlite3_free(error);
    return done;
}

qint64 SideConnection::integer(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    // Stays -1 when the SQL does not compile, gives no row or the step fails.
    qint64 value = -1;
    if (sqlite3_prepare_v2(_database, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}
