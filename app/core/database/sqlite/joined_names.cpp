/*
 * Loads the whole result of a two-column query, id then text, so that later lookups by id need no
 * SQL. Ids from 0 to the given limit index an array directly; negative or larger ones go to a
 * hash.
 */
#include "core/database/sqlite/joined_names.h"

#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/sqlite_statement.h"

JoinedNames::JoinedNames(SqliteConnection &connection, const std::string &select, qint64 denseIds)
{
    SqliteStatement rows = connection.prepare(select);
    rows.shareRepeatedTexts();
    while (rows.step()) {
        const qint64 id = rows.int64At(0);
        Row row{true, std::nullopt};
        rows.read(1, row.text, "text");
        if (id >= 0 && id <= denseIds) {
            // Grows just enough for this id: with 3 slots, id 5 makes 6, and slots 3 and 4 stay
            // blank unless their rows come.
            if (id >= qint64(_dense.size())) {
                _dense.resize(size_t(id) + 1);
            }
            _dense[size_t(id)] = std::move(row);
        } else {
            _sparse.insert(id, std::move(row));
        }
    }
}

// The pointer leads into the stored row, so it must not outlive this object; null means no row has
// that id.
const SharedText *JoinedNames::find(const SqliteStatement::StoredValue &id) const
{
    const Row *row = _rowNamedBy(id);
    return row ? &row->text : nullptr;
}

const JoinedNames::Row *JoinedNames::_sparseRowNamedBy(qint64 id) const
{
    const auto found = _sparse.constFind(id);
    return found == _sparse.constEnd() ? nullptr : &*found;
}
