/*
 * Checks the weighing journal against itself and against the weighings table, inside one read
 * transaction. A first pass reads the events by id, testing the digest chain, the id sequence and
 * the backup's anchor, and leaves the last event of each weighing in LastEvents. A second pass
 * compares each weighing row with that last event and marks it as seen. The weighings left
 * unmarked, the last id handed out and the anchor are judged at the end, since they need both
 * passes or the whole chain. Discrepancies are gathered as findings and do not stop the run.
 */
#include "features/integrity/data/weighing_journal_verifier.h"

#include "core/database/journal/canonical_text.h"
#include "core/database/journal/weighing_journal.h"
#include "core/database/schema/schema_migrator.h"
#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/sqlite_read_transaction.h"

#include <QHashFunctions>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>

namespace {

constexpr size_t idColumn = 0;
constexpr size_t weighingIdColumn = 1;
// The positions follow the SELECT in verify: columns 0 to 8, from id to recorded_at, form the
// event text, while the row state at 9 and the digest at 10 are handed to the digest check
// separately.
constexpr size_t eventTextColumns = 9;
constexpr size_t rowStateColumn = 9;
constexpr size_t digestColumn = 10;
constexpr size_t eventColumns = 11;
constexpr size_t codeField = 3; // tag, id, remote_id, weighing_code

// Keeps a hash in place of the row state, so that memory does not grow with the text. A slot
// nobody wrote to has present false; rowSeen is set by the second pass.
struct LastEvent {
    qint64 eventId = 0;
    size_t rowHash = 0;
    bool present = false;
    bool rowSeen = false;
};

// The last event of each weighing by weighing id: a table indexed by the id up to the largest
// weighing id (SQLite hands ids out densely), a hash map for any other id a journal may name.
// A largest id far beyond the number of events (a file edited by hand) gets no table.
class LastEvents {
public:
    // With 10 events the limit is 2 * 10 + 1024 = 1044: a largest weighing id of 500 gets 501
    // slots, for 0 to 500, while one of 5000 gets none and all ids go to the map. The clamp caps
    // the table at 2^24 slots; ids beyond it also go to the map.
    LastEvents(qint64 largestWeighingId, qint64 largestEventId)
        : _dense(largestWeighingId <= 2 * largestEventId + 1024 ? size_t(std::clamp<qint64>(largestWeighingId + 1, 0, maximumDense)) : 0)
    {
    }

    LastEvent &operator[](qint64 weighingId)
    {
        if (weighingId >= 0 && weighingId < qint64(_dense.size())) {
            return _dense[size_t(weighingId)];
        }
        // Creates an empty entry for an id not met before; its present flag stays false until an
        // event is stored.
        return _sparse[weighingId];
    }

    // Weighing id and event id of each last event whose weighing was not seen, by weighing id.
    bool names(qint64 weighingId) const
    {
        if (weighingId >= 0 && weighingId < qint64(_dense.size())) {
            return _dense[size_t(weighingId)].present;
        }
        // Looks up without inserting, unlike the operator above, so asking about an id leaves no
        // entry behind.
        const auto found = _sparse.find(weighingId);
        return found != _sparse.end() && found->second.present;
    }

    std::vector<std::pair<qint64, qint64>> unseen() const
    {
        std::vector<std::pair<qint64, qint64>> found;
        for (size_t id = 0; id < _dense.size(); ++id) {
            if (_dense[id].present && !_dense[id].rowSeen) {
                found.emplace_back(qint64(id), _dense[id].eventId);
            }
        }
        for (const auto &[weighingId, last] : _sparse) {
            if (last.present && !last.rowSeen) {
                found.emplace_back(weighingId, last.eventId);
            }
        }
        // The hash map has no useful order, so the sort is what makes the findings come out by
        // weighing id.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    static constexpr qint64 maximumDense = qint64(1) << 24;
    std::vector<LastEvent> _dense;
    std::unordered_map<qint64, LastEvent> _sparse;
};

// A column of the event already read, as bytesAt and int64At would give it (they convert what is
// not stored as asked).
std::string_view bytesOf(const SqliteStatement &events, std::span<const SqliteStatement::StoredValue> values, size_t column)
{
    const SqliteStatement::StoredValue &value = values[column];
    const bool bytes = value.storageClass == SqliteStatement::StorageClass::text || value.storageClass == SqliteStatement::StorageClass::blob;
    return bytes ? value.bytes : events.bytesAt(int(column));
}

qint64 integerOf(const SqliteStatement &events, std::span<const SqliteStatement::StoredValue> values, size_t column)
{
    const SqliteStatement::StoredValue &value = values[column];
    return value.storageClass == SqliteStatement::StorageClass::integer ? value.integer : events.int64At(int(column));
}

bool journalExists(SqliteConnection &connection)
{
    SqliteStatement statement = connection.prepare("SELECT 1 FROM \"sqlite_master\" WHERE \"type\" = 'table' AND \"name\" = 'weighing_journal'");
    return statement.step();
}

QString codeIn(std::string_view rowState)
{
    const std::vector<std::string_view> fields = CanonicalText::split(rowState);
    // A row state too short to hold the code, or whose code field does not start with 't', gives
    // an empty code, so a damaged state can still be reported under its weighing id.
    if (fields.size() <= codeField || fields[codeField].empty() || fields[codeField].front() != 't') {
        return {};
    }
    QString code = CanonicalText::readable(fields[codeField]);
    // Drops the first and last character of the readable form: 8 characters become the 6 in the
    // middle.
    return code.mid(1, code.size() - 2);
}

std::string rowStateOfEvent(SqliteConnection &connection, qint64 eventId)
{
    SqliteStatement statement = connection.prepare("SELECT \"row_state\" FROM \"weighing_journal\" WHERE \"id\" = ?");
    statement.bind(1, eventId);
    // An event that is not found gives an empty string, which differences then reports as
    // unreadable.
    return statement.step() ? std::string(statement.bytesAt(0)) : std::string();
}

// "net_weight: 840 -> 900, weighing_date2: 1765000000 -> 1765003600"
QString differences(std::string_view journaled, std::string_view current)
{
    const std::vector<std::string_view> before = CanonicalText::split(journaled);
    const std::vector<std::string_view> after = CanonicalText::split(current);
    const std::vector<std::string> &names = WeighingJournal::rowFieldNames();
    // Field 0 is the tag and has no name, so both texts must hold one field more than the names,
    // and field i is called names[i - 1]. Without this check the loop could read past the shorter
    // list or pair values with the wrong names.
    if (before.size() != after.size() || before.size() != names.size() + 1) {
        return QStringLiteral("etat au journal illisible");
    }
    QStringList changes;
    for (size_t i = 1; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changes.append(QStringLiteral("%1: %2 -> %3")
                               .arg(QString::fromStdString(names[i - 1]), CanonicalText::readable(before[i]),
                                    CanonicalText::readable(after[i])));
        }
    }
    return changes.join(QStringLiteral(", "));
}

JournalFinding journalCut(const QString &detail)
{
    return {JournalFinding::Kind::journalCut, 0, {}, detail};
}

// Ids follow each other from 1: the program gives each event the last id plus one, in the
// transaction that writes it.
class IdSequence {
public:
    void next(qint64 id, QList<JournalFinding> &findings)
    {
        // With 5 expected, an id of 6 reports event 5 alone and an id of 8 reports events 5 to 7;
        // the next id expected is then 7 or 9. Each gap is thus reported once. The events must
        // arrive in ascending order.
        if (id > _expected) {
            findings.append(journalCut(id - 1 == _expected ? QStringLiteral("evenement %1 absent du journal (supprime hors de Tarvelo)").arg(_expected)
                                                           : QStringLiteral("evenements %1 a %2 absents du journal (supprimes hors de Tarvelo)")
                                                                 .arg(_expected)
                                                                 .arg(id - 1)));
        }
        _expected = std::max(_expected, id + 1);
    }

private:
    qint64 _expected = 1;
};

// The backup's last event, looked for while the chain is read.
class AnchorCheck {
public:
    // An anchor with id 0 comes from an empty journal and names no event to look for, so it is
    // dropped like a missing one.
    explicit AnchorCheck(const std::optional<JournalAnchor> &anchor) : _anchor(anchor && anchor->eventId > 0 ? anchor : std::nullopt) {}

    void see(qint64 eventId, std::string_view digest)
    {
        if (_anchor && eventId == _anchor->eventId) {
            _found = true;
            _same = _same && digest == _anchor->digest;
        }
    }

    std::optional<JournalFinding> finding() const
    {
        // Meaningful only after the last event has been seen: before that, an anchor not yet
        // reached looks the same as one cut off.
        if (!_anchor || (_found && _same)) {
            return std::nullopt;
        }
        if (!_found) {
            return journalCut(QStringLiteral("fin du journal coupee: l'evenement %1, dernier de la sauvegarde %2, manque au journal "
                                             "(evenements supprimes hors de Tarvelo)")
                                  .arg(_anchor->eventId)
                                  .arg(_anchor->source));
        }
        return journalCut(QStringLiteral("journal reecrit: l'evenement %1 differe de celui de la sauvegarde %2 (modifie hors de Tarvelo)")
                              .arg(_anchor->eventId)
                              .arg(_anchor->source));
    }

private:
    std::optional<JournalAnchor> _anchor;
    bool _found = false;
    bool _same = true;
};

// The last id SQLite handed out for a weighing; 0 when none was.
qint64 lastWeighingIdHandedOut(SqliteConnection &connection)
{
    // SQLite creates this table only once a table with AUTOINCREMENT exists, and a query naming it
    // before that would fail.
    if (connection.integerOf("SELECT COUNT(*) FROM \"sqlite_master\" WHERE \"name\" = 'sqlite_sequence'") == 0) {
        return 0;
    }
    return connection.integerOf("SELECT \"seq\" FROM \"sqlite_sequence\" WHERE \"name\" = 'weighings'");
}

bool weighingExists(SqliteConnection &connection, qint64 weighingId)
{
    SqliteStatement statement = connection.prepare("SELECT 1 FROM \"weighings\" WHERE \"id\" = ?");
    statement.bind(1, weighingId);
    return statement.step();
}

} // namespace

JournalVerification WeighingJournalVerifier::verify(SqliteConnection &connection, const std::optional<JournalAnchor> &anchor)
{
    JournalVerification result;
    // Keeps all the queries below on the same state of the file. Otherwise a weighing committed
    // between the two passes would be reported as missing from the journal.
    const SqliteReadTransaction transaction(connection);
    if (!journalExists(connection)) {
        result.findings.append({JournalFinding::Kind::noJournal, 0, {},
                                QStringLiteral("aucun journal des pesees (fichier en version %1) ; Tarvelo le cree a la "
                                               "prochaine ouverture du fichier")
                                    .arg(connection.userVersion())});
        return result;
    }

    // One seed serves both passes, because a hash from the journal can only be compared with a
    // row's hash made from the same seed.
    const size_t seed = size_t(QRandomGenerator::system()->generate64());
    LastEvents lastEvents(connection.integerOf("SELECT max(\"id\") FROM \"weighings\""),
                          connection.integerOf("SELECT max(\"id\") FROM \"weighing_journal\""));

    std::string previousDigest;
    CanonicalText text('e');
    SqliteStatement events = connection.prepare(
        "SELECT \"id\", \"weighing_id\", \"kind\", \"weight\", \"source\", \"frame\", \"reason\", \"user_id\", \"recorded_at\", "
        "\"row_state\", \"digest\" FROM \"weighing_journal\" ORDER BY \"id\"");
    std::array<SqliteStatement::StoredValue, eventColumns> values;
    IdSequence ids;
    AnchorCheck anchorCheck(anchor);
    while (events.step()) {
        ++result.eventCount;
        events.storedValuesAt(0, values);
        text.restart('e');
        text.stored(std::span(values).first(eventTextColumns));
        const std::string_view rowState = bytesOf(events, values, rowStateColumn);
        const std::string_view storedDigest = bytesOf(events, values, digestColumn);
        const qint64 eventId = integerOf(events, values, idColumn);
        const qint64 weighingId = integerOf(events, values, weighingIdColumn);
        // The first event is checked against an empty previous digest, each later one against the
        // digest stored in the event before it. Using the stored digest rather than a recomputed
        // one lets the check resume after a break, so an event whose text alone was changed gives
        // one finding and not one for all its successors.
        if (!WeighingJournal::digestIs(storedDigest, previousDigest, text.str(), rowState)) {
            result.findings.append({JournalFinding::Kind::brokenChain, weighingId, codeIn(rowState),
                                    QStringLiteral("chaine du journal rompue a l'evenement %1 (evenement modifie, supprime "
                                                   "ou deplace)")
                                        .arg(eventId)});
        }
        ids.next(eventId, result.findings);
        anchorCheck.see(eventId, storedDigest);
        // Copied because the view points into the current row, which the next step replaces.
        previousDigest.assign(storedDigest);
        // Events come in id order, so a later event of the same weighing overwrites the earlier
        // one and the last remains.
        lastEvents[weighingId] = {eventId, qHashBits(rowState.data(), rowState.size(), seed), true, false};
    }

    SqliteStatement rows = connection.prepare(WeighingJournal::rowSelect() + "ORDER BY \"w\".\"id\"");
    while (rows.step()) {
        ++result.weighingCount;
        const qint64 weighingId = rows.int64At(0);
        const std::string_view row = WeighingJournal::rowText(rows, text);
        // For a weighing without events this adds an entry that is not present, which unseen
        // skips, so the weighing is reported once, just below.
        LastEvent &last = lastEvents[weighingId];
        if (!last.present) {
            result.findings.append({JournalFinding::Kind::weighingWithoutEvent, weighingId, codeIn(row),
                                    QStringLiteral("pesee absente du journal (ajoutee hors de Tarvelo)")});
            continue;
        }
        last.rowSeen = true;
        if (qHashBits(row.data(), row.size(), seed) != last.rowHash) {
            // Differing hashes only prompt the fetch of the journaled text by event id; the
            // finding rests on comparing the two texts, which also supply the list of changed
            // fields.
            const std::string journaled = rowStateOfEvent(connection, last.eventId);
            if (journaled != row) {
                result.findings.append({JournalFinding::Kind::rowDiffers, weighingId, codeIn(row),
                                        QStringLiteral("ligne modifiee depuis l'evenement %1: %2")
                                            .arg(last.eventId)
                                            .arg(differences(journaled, row))});
            }
        }
    }

    // What remains unmarked after the second pass has events but no row; its code can now come
    // only from the journal.
    for (const auto &[weighingId, eventId] : lastEvents.unseen()) {
        result.findings.append({JournalFinding::Kind::eventWithoutWeighing, weighingId,
                                codeIn(rowStateOfEvent(connection, eventId)),
                                QStringLiteral("pesee supprimee hors de Tarvelo (au journal jusqu'a l'evenement %1)").arg(eventId)});
    }

    // Every weighing gets its first event in the transaction that creates it: the last one created
    // is named by the chain, unless it went together with its events.
    const qint64 lastWeighingId = lastWeighingIdHandedOut(connection);
    // If 42 was the last id handed out, this reports only when neither an event nor a row carries
    // 42. A row without events or events without a row have already been reported above.
    if (lastWeighingId > 0 && !lastEvents.names(lastWeighingId) && !weighingExists(connection, lastWeighingId)) {
        result.findings.append(journalCut(QStringLiteral("fin du journal coupee: la pesee #%1, la derniere creee dans ce fichier, a disparu "
                                                         "avec ses evenements (supprimes hors de Tarvelo)")
                                              .arg(lastWeighingId)));
    }
    if (const std::optional<JournalFinding> cut = anchorCheck.finding()) {
        result.findings.append(*cut);
    }
    return result;
}

JournalVerification WeighingJournalVerifier::verifyFile(const QString &filePath, const std::optional<JournalAnchor> &anchor)
{
    SqliteConnection connection;
    connection.openExistingForReading(filePath);
    const int version = connection.userVersion();
    // A newer file is refused before anything is read from its tables, as its layout may differ.
    // An older one is let through, and verify answers with a noJournal finding if it has no
    // journal table.
    if (version > SchemaMigrator::currentVersion) {
        throw DatabaseException(QStringLiteral("version %1 du fichier, cette version de Tarvelo lit jusqu'a la version %2")
                                    .arg(version)
                                    .arg(SchemaMigrator::currentVersion));
    }
    return verify(connection, anchor);
}
