#include "core/database/sqlite/sqlite_read_transaction.h"

#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/sqlite_connection.h"

SqliteReadTransaction::SqliteReadTransaction(SqliteConnection &connection) : _connection(connection)
{
    _connection.execute("BEGIN");
}

SqliteReadTransaction::~SqliteReadTransaction()
{
    try {
        _connection.execute("ROLLBACK");
    } catch (const DatabaseException &) {
        // SQLite may have ended it already (an error inside); nothing was written either way.
    }
}
