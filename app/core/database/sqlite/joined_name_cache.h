#pragma once

#include "core/database/sqlite/sqlite_statement.h"
#include "core/utils/shared_text.h"

#include <QHash>
#include <QString>


// The name of a joined row (a producer, a product, a user), read once per id in one query: a
// long list names the same few thousand producers again and again, and converting each of those
// texts anew cost more than SQLite's own join. Rows without an id read the column as it is.
class JoinedNameCache {
public:
    // The name in `column` for the row whose id is in `idColumn`. Only an integer id names a row;
    // any other value (NULL, a text, a fraction) is read as the join gave it, never from the cache.
    void read(const SqliteStatement &statement, int column, int idColumn, SharedText &name, const char *columnName)
    {
        const SqliteStatement::StoredValue id = statement.storedValueAt(idColumn);
        if (id.storageClass != SqliteStatement::StorageClass::integer) {
            statement.read(column, name, columnName);
            return;
        }
        const auto known = _names.constFind(id.integer);
        if (known != _names.constEnd()) {
            name = *known;
            return;
        }
        statement.read(column, name, columnName);
        _names.insert(id.integer, name);
    }

private:
    QHash<qint64, SharedText> _names;
};
