/*
 * Keeps a chain of weighing events: each digest covers the previous event's digest, the canonical
 * text of the event and that of the weighing row. Appending therefore goes in a fixed order: read
 * the row back, find the last event, number the new one after it, hash, insert. Everything that
 * goes into a digest is built by rowText and eventText, so that a later check can make the same
 * bytes again. The remaining functions query the stored events, for a weighing's latest digest and
 * its manual weights.
 */
#include "core/database/journal/weighing_journal.h"

#include "core/database/journal/canonical_text.h"
#include "core/database/journal/sha256.h"
#include "core/database/schema/tables/weighings_table.h"
#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/table_mapper.h"

#include <QHash>
#include <QSet>

namespace {

// Taken from the table's column tuple, as are rowSelect and rowFieldNames, so the three stay
// aligned. Reordering or adding a column changes the text of a row, which then no longer equals
// the row_state stored for it earlier.
constexpr int rowColumnCount = int(std::tuple_size_v<decltype(WeighingsTable::columns)>);

// Below this many rows the manual marks are looked up weighing by weighing; above, the few manual
// events are read once.
constexpr qsizetype manualLookupsPerRowLimit = 512;

} // namespace

const std::string &WeighingJournal::rowSelect()
{
    static const std::string select = "SELECT " + TableMapper<WeighingsTable>::columnList("w") + " FROM \"weighings\" AS \"w\" ";
    return select;
}

const std::vector<std::string> &WeighingJournal::rowFieldNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        std::apply([&list](const auto &...column) { (list.emplace_back(column.name), ...); }, WeighingsTable::columns);
        return list;
    }();
    return names;
}

std::string WeighingJournal::rowText(const SqliteStatement &statement)
{
    CanonicalText text('w');
    // Copied into a string because the view points into `text`, which ends with this call.
    return std::string(rowText(statement, text));
}

// The view points into `buffer`: use or copy it before the next row is written there.
std::string_view WeighingJournal::rowText(const SqliteStatement &statement, CanonicalText &buffer)
{
    buffer.restart('w');
    buffer.columns(statement, 0, rowColumnCount);
    return buffer.str();
}

std::optional<std::string> WeighingJournal::rowTextOf(SqliteConnection &connection, qint64 weighingId)
{
    SqliteStatement statement = connection.prepare(rowSelect() + "WHERE \"w\".\"id\" = ?");
    statement.bind(1, weighingId);
    if (!statement.step()) {
        return std::nullopt;
    }
    return rowText(statement);
}

// The order of the fields is part of the digest, and absent values keep their place as N. Event 7
// opening weighing 3 at 1700000000 gives "e|i7|i3|topening|N|N|N|N|N|i1700000000".
std::string WeighingJournal::eventText(qint64 id, qint64 weighingId, const WeighingJournalNote &note, qint64 recordedAt)
{
    return CanonicalText('e')
        .integer(id)
        .integer(weighingId)
        .optionalText(note.kind)
        .optionalReal(note.weight)
        .optionalText(note.source)
        .optionalText(note.frame)
        .optionalText(note.reason)
        .optionalInteger(note.userId)
        .integer(recordedAt)
        .take();
}

// Line feeds inside texts are escaped in canonical text, so the raw "\n" between pieces marks
// their limits without ambiguity. The first event has an empty previous digest, and its hashed
// bytes start with "\n".
std::string WeighingJournal::digest(std::string_view previousDigest, std::string_view eventText, std::string_view rowText)
{
    return Sha256::hex({previousDigest, "\n", eventText, "\n", rowText});
}

// Must join the same pieces in the same order as digest. A stored value that isn't exactly 64
// characters long compares unequal.
bool WeighingJournal::digestIs(std::string_view stored, std::string_view previousDigest, std::string_view eventText,
                               std::string_view rowText)
{
    const Sha256::HexDigest digest = Sha256::hexDigest({previousDigest, "\n", eventText, "\n", rowText});
    return stored == std::string_view(digest.data(), digest.size());
}

// An empty journal gives id 0 and an empty digest, so the first event gets id 1.
WeighingJournal::LastEvent WeighingJournal::lastEvent(SqliteConnection &connection)
{
    SqliteStatement statement = connection.prepare("SELECT \"id\", \"digest\" FROM \"weighing_journal\" ORDER BY \"id\" DESC LIMIT 1");
    if (!statement.step()) {
        return {};
    }
    return {statement.int64At(0), std::string(statement.bytesAt(1))};
}

void WeighingJournal::append(SqliteConnection &connection, qint64 weighingId, const WeighingJournalNote &note, qint64 recordedAt)
{
    const std::optional<std::string> row = rowTextOf(connection, weighingId);
    if (!row) {
        throw DatabaseException(QStringLiteral("Weighing %1 not found for its journal event").arg(weighingId));
    }
    // Another write between this read and the insert could take the same id and follow the same
    // digest, hence the shared transaction.
    const LastEvent previous = lastEvent(connection);
    const qint64 id = previous.id + 1;
    const std::string event = eventText(id, weighingId, note, recordedAt);
    SqliteStatement insert = connection.prepare(
        "INSERT INTO \"weighing_journal\" (\"id\", \"weighing_id\", \"kind\", \"weight\", \"source\", \"frame\", \"reason\", "
        "\"user_id\", \"recorded_at\", \"row_state\", \"digest\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id);
    insert.bind(2, weighingId);
    insert.bind(3, note.kind);
    insert.bind(4, note.weight);
    insert.bind(5, note.source);
    insert.bind(6, note.frame);
    insert.bind(7, note.reason);
    insert.bind(8, note.userId);
    insert.bind(9, recordedAt);
    // The row_state stored is the very string that is hashed below, so the digest can be
    // recomputed from the journal alone.
    insert.bindUtf8(10, *row);
    insert.bindUtf8(11, digest(previous.digest, event, *row));
    insert.run();
}

void WeighingJournal::appendOpeningEvents(SqliteConnection &connection, qint64 recordedAt)
{
    // Read once, then carried from row to row in memory: the loop relies on nothing else appending
    // meanwhile.
    LastEvent previous = lastEvent(connection);
    const WeighingJournalNote note{WeighingJournalNote::opening};
    SqliteStatement rows = connection.prepare(rowSelect() + "ORDER BY \"w\".\"id\"");
    // The columns left out of the INSERT have to read back as NULL, since eventText hashes them as
    // N.
    while (rows.step()) {
        // Taken from the connection's cache for each row: it is reset when it goes.
        SqliteStatement insert = connection.prepare(
            "INSERT INTO \"weighing_journal\" (\"id\", \"weighing_id\", \"kind\", \"recorded_at\", \"row_state\", \"digest\") "
            "VALUES (?, ?, ?, ?, ?, ?)");
        // Relies on the id being the first of WeighingsTable::columns.
        const qint64 weighingId = rows.int64At(0);
        const std::string row = rowText(rows);
        const qint64 id = previous.id + 1;
        std::string digestText = digest(previous.digest, eventText(id, weighingId, note, recordedAt), row);
        insert.bind(1, id);
        insert.bind(2, weighingId);
        insert.bind(3, note.kind);
        insert.bind(4, recordedAt);
        insert.bindUtf8(5, row);
        insert.bindUtf8(6, digestText);
        insert.run();
        // The next row chains to this event. The digest is moved away only after run has used the
        // bound bytes.
        previous = {id, std::move(digestText)};
    }
}

// Follows the weighing's own latest event, not the journal's, so the result changes with each
// event added for it.
std::optional<QString> WeighingJournal::lastDigest(SqliteConnection &connection, qint64 weighingId)
{
    SqliteStatement statement = connection.prepare(
        "SELECT \"digest\" FROM \"weighing_journal\" WHERE \"weighing_id\" = ? ORDER BY \"id\" DESC LIMIT 1");
    statement.bind(1, weighingId);
    if (!statement.step()) {
        return std::nullopt;
    }
    return QString::fromUtf8(statement.bytesAt(0).substr(0, 16));
}

void WeighingJournal::markManualWeights(SqliteConnection &connection, QList<WeighingWithNames> &rows)
{
    // Sets flags and never clears them; manual events of other kinds leave the row as it is.
    const auto mark = [](WeighingWithNames &row, std::string_view kind) {
        if (kind == "first_weight") {
            row.weight1Manual = true;
        } else if (kind == "second_weight") {
            row.weight2Manual = true;
        }
    };
    // 512 rows still run one query each; 513 rows take the single read of all manual events below.
    if (rows.size() <= manualLookupsPerRowLimit) {
        for (WeighingWithNames &row : rows) {
            SqliteStatement statement = connection.prepare(
                "SELECT \"kind\" FROM \"weighing_journal\" WHERE \"weighing_id\" = ? AND \"source\" = 'manual'");
            statement.bind(1, row.weighing.id);
            while (statement.step()) {
                mark(row, statement.bytesAt(0));
            }
        }
        return;
    }
    // A list per weighing, because its first and second weights can both be manual.
    QHash<qint64, QList<QByteArray>> manual;
    SqliteStatement statement =
        connection.prepare("SELECT \"weighing_id\", \"kind\" FROM \"weighing_journal\" WHERE \"source\" = 'manual'");
    while (statement.step()) {
        const std::string_view kind = statement.bytesAt(1);
        // Copied, since the column's bytes don't outlive the next step.
        manual[statement.int64At(0)].append(QByteArray(kind.data(), qsizetype(kind.size())));
    }
    if (manual.isEmpty()) {
        return;
    }
    for (WeighingWithNames &row : rows) {
        const auto found = manual.constFind(row.weighing.id);
        if (found != manual.constEnd()) {
            for (const QByteArray &kind : *found) {
                mark(row, std::string_view(kind.constData(), size_t(kind.size())));
            }
        }
    }
}
