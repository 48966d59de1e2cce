#pragma once

#include "core/database/sqlite/sqlite_statement.h"
#include "core/utils/shared_text.h"

#include <QHash>
#include <QString>

#include <string>
#include <vector>

class SqliteConnection;

// One text column of a small table (the producers' names, the products' units...) by row id, read
// in one pass so that a long list can be joined to it in memory instead of SQLite looking each id
// up again for every row. It matches as `LEFT JOIN ... ON table.id = list.column` does: only an
// integer names a row; a NULL, a text or a fractional number in the list's column names none.
class JoinedNames {
public:
    // `select` reads the id, then the text. Ids from 0 to `denseIds` are kept in a table indexed by
    // the id (SQLite hands ids out densely), others in a hash.
    JoinedNames(SqliteConnection &connection, const std::string &select, qint64 denseIds);

    // The row named by the id as the list's column holds it; nullptr when it names none. The text
    // is absent where the row holds NULL.
    const SharedText *find(const SqliteStatement::StoredValue &id) const;

    // A name as lists show it: absent without an id, empty when the id names no row or the row
    // has no name. Inline and by reference: a long list asks for three names per row.
    const SharedText &name(const SqliteStatement::StoredValue &id) const
    {
        if (id.storageClass == SqliteStatement::StorageClass::null) {
            return _absent;
        }
        const Row *row = _rowNamedBy(id);
        return row && row->text ? row->text : _empty;
    }

private:
    struct Row {
        bool present = false;
        SharedText text;
    };

    const Row *_rowNamedBy(const SqliteStatement::StoredValue &id) const
    {
        if (id.storageClass != SqliteStatement::StorageClass::integer) {
            return nullptr;
        }
        if (id.integer >= 0 && id.integer < qint64(_dense.size())) {
            const Row &row = _dense[size_t(id.integer)];
            return row.present ? &row : nullptr;
        }
        return _sparseRowNamedBy(id.integer);
    }
    const Row *_sparseRowNamedBy(qint64 id) const;

    std::vector<Row> _dense;
    QHash<qint64, Row> _sparse;
    const SharedText _absent;
    const SharedText _empty{QString()}; // present: a present text is never null
};
