/*
 * Loads the rows of an id-and-text query once, in the constructor, so that later lookups cost no
 * SQL. Ids from 0 to denseIds go into a vector indexed by id, the others into a keyed container.
 * Both find and name go through _rowNamedBy, which picks the container from the id alone.
 */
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
        // With denseIds 1000, id 1000 grows _dense to 1001 entries and id 1001 goes to _sparse.
        // Skipped ids leave gaps, which only `present` tells from loaded rows.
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

const CompactOptional<QString> *JoinedNames::find(const SqliteStatement::StoredValue &id) const
{
    const Row *row = _rowNamedBy(id);
    return row ? &row->text : nullptr;
}

// Only a NULL id gives nullopt; an id without a row, or whose text is NULL, gives an empty string.
CompactOptional<QString> JoinedNames::name(const SqliteStatement::StoredValue &id) const
{
    if (id.storageClass == SqliteStatement::StorageClass::null) {
        return std::nullopt;
    }
    const Row *row = _rowNamedBy(id);
    return row && row->text ? row->text : CompactOptional<QString>(QString());
}

const JoinedNames::Row *JoinedNames::_rowNamedBy(const SqliteStatement::StoredValue &id) const
{
    if (id.storageClass != SqliteStatement::StorageClass::integer) {
        return nullptr;
    }
    if (id.integer >= 0 && id.integer < qint64(_dense.size())) {
        const Row &row = _dense[size_t(id.integer)];
        return row.present ? &row : nullptr;
    }
    const auto found = _sparse.constFind(id.integer);
    return found == _sparse.constEnd() ? nullptr : &*found;
}
