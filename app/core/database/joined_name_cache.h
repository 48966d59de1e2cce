#pragma once

#include "core/database/sqlite_statement.h"

#include <QHash>
#include <QString>

#include <optional>

// The name of a joined row (a producer, a product, a user), read once per id in one query: a
// long list names the same few thousand producers again and again, and converting each of those
// texts anew cost more than SQLite's own join. Rows without an id read the column as it is.
class JoinedNameCache {
public:
    void read(const SqliteStatement &statement, int column, const std::optional<qint64> &id, std::optional<QString> &name,
              const char *columnName)
    {
        if (!id) {
            statement.read(column, name, columnName);
            return;
        }
        const auto known = _names.constFind(*id);
        if (known != _names.constEnd()) {
            name = *known;
            return;
        }
        statement.read(column, name, columnName);
        _names.insert(*id, name);
    }

private:
    QHash<qint64, std::optional<QString>> _names;
};
