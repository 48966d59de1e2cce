#pragma once

#include "core/database/journal/weighing_journal_note.h"
#include "core/database/weighing_with_names.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CanonicalText;
class SqliteConnection;
class SqliteStatement;

// Writes the weighing journal (tables/weighing_journal_table.h) on the connection that has just
// written the weighing, inside the same transaction, and reads what the screens need from it.
class WeighingJournal {
public:
    // SELECT of every column of the weighings table, in table order, for rowText; append a
    // condition ("WHERE ...", "ORDER BY ...").
    static const std::string &rowSelect();
    // The names of the fields of a row's canonical text after its tag, in order.
    static const std::vector<std::string> &rowFieldNames();
    // The canonical text of a weighing row read with rowSelect: "w", then every column.
    static std::string rowText(const SqliteStatement &statement);
    // The same written into `buffer` (restarted), for replays that read millions of rows.
    static std::string_view rowText(const SqliteStatement &statement, CanonicalText &buffer);
    static std::optional<std::string> rowTextOf(SqliteConnection &connection, qint64 weighingId);

    // "e", then the event's id, weighing id, kind, weight, source, frame, reason, user id and time.
    static std::string eventText(qint64 id, qint64 weighingId, const WeighingJournalNote &note, qint64 recordedAt);
    static std::string digest(std::string_view previousDigest, std::string_view eventText, std::string_view rowText);
    static bool digestIs(std::string_view stored, std::string_view previousDigest, std::string_view eventText,
                         std::string_view rowText);

    // Appends one event for the weighing as it now stands. Must run inside a transaction that
    // also holds the write of the row.
    static void append(SqliteConnection &connection, qint64 weighingId, const WeighingJournalNote &note, qint64 recordedAt);
    // Upgrade: one opening event per weighing, in ascending row id.
    static void appendOpeningEvents(SqliteConnection &connection, qint64 recordedAt);

    // The digest of the weighing's last event, its first 16 hexadecimal digits (printed on tickets).
    static std::optional<QString> lastDigest(SqliteConnection &connection, qint64 weighingId);
    // Sets weight1Manual / weight2Manual of each row from the journal's manual events.
    static void markManualWeights(SqliteConnection &connection, QList<WeighingWithNames> &rows);

private:
    struct LastEvent {
        qint64 id = 0;
        std::string digest;
    };
    static LastEvent lastEvent(SqliteConnection &connection);
};
