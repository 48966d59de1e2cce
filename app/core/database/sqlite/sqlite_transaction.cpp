#include "core/database/sqlite/sqlite_transaction.h"

#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/sqlite_connection.h"

SqliteTransaction::SqliteTransaction(SqliteConnection &connection) : _connection(connection)
{
    _connection.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    if (_open) {
        try {
            _connection.execute("ROLLBACK");
        } catch (const DatabaseException &) {
            // SQLite may have rolled back already; the file is as it was either way.
        }
    }
}

void SqliteTransaction::commit()
{
    _connection.execute("COMMIT");
    _open = false;
}
