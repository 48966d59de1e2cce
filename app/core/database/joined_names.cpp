#include "core/database/joined_names.h"

#include "core/database/sqlite_connection.h"
#include "core/database/sqlite_statement.h"

JoinedNames::JoinedNames(SqliteConnection &connection, const std::string &select, qint64 denseIds)
{
    SqliteStatement rows = connection.prepare(select);
    rows.shareRepeatedTexts();
    while (rows.step()) {
        const qint64 id = rows.int64At(0);
        Row row{true, std::nullopt};
        rows.read(1, row.text, "text");
        if (id >= 0 && id <= denseIds) {
            if (id >= qint64(_dense.size())) {
                _dense.resize(size_t(id) + 1);
            }
            _dense[size_t(id)] = std::move(row);
        } else {
            _sparse.insert(id, std::move(row));
        }
    }
}

const JoinedNames::Row *JoinedNames::_row(qint64 id) const
{
    if (id >= 0 && id < qint64(_dense.size())) {
        return _dense[size_t(id)].present ? &_dense[size_t(id)] : nullptr;
    }
    const auto found = _sparse.constFind(id);
    return found == _sparse.constEnd() ? nullptr : &*found;
}

const std::optional<QString> *JoinedNames::find(const SqliteStatement &statement, int idColumn) const
{
    const SqliteStatement::StoredValue id = statement.storedValueAt(idColumn);
    if (id.storageClass != SqliteStatement::StorageClass::integer) {
        return nullptr;
    }
    const Row *row = _row(id.integer);
    return row ? &row->text : nullptr;
}

std::optional<QString> JoinedNames::name(const SqliteStatement &statement, int idColumn) const
{
    if (statement.isNull(idColumn)) {
        return std::nullopt;
    }
    const std::optional<QString> *found = find(statement, idColumn);
    return found && *found ? **found : QString();
}
