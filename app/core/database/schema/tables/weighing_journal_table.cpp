/*
 * Creates the journal table first, since its two indexes need it to exist.
 */
#include "core/database/schema/tables/weighing_journal_table.h"

#include "core/database/sqlite/sqlite_connection.h"

void WeighingJournalTable::create(SqliteConnection &connection)
{
    connection.execute(createStatement);
    connection.execute(weighingIndexStatement);
    connection.execute(manualIndexStatement);
}
