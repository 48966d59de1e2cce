#pragma once

#include "core/database/sqlite/text_interner.h"
#include "core/utils/compact_optional.h"
#include "core/utils/shared_text.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// A prepared statement borrowed from the connection's cache for one use: values are bound by
// position (1-based), rows read by column (0-based). It is reset when the object goes, so no
// read stays open on the file.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *database, sqlite3_stmt *statement) : _database(database), _statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bindNull(int index);
    void bind(int index, qint64 value);
    void bind(int index, bool value);
    void bind(int index, double value);
    void bind(int index, const QString &value);
    // Whole seconds since the epoch; an invalid date-time is stored as NULL.
    void bind(int index, const QDateTime &value);
    template<typename T>
    void bind(int index, const std::optional<T> &value)
    {
        if (value) {
            bind(index, *value);
        } else {
            bindNull(index);
        }
    }

    // True while a row is available; throws DatabaseException on error.
    bool step();
    // Steps to the end of a statement that returns no rows.
    void run();

    // From here on, rows that repeat a text in a column share one QString (for lists of rows).
    void shareRepeatedTexts() { _sharesRepeatedTexts = true; }

    bool isNull(int index) const;
    qint64 int64At(int index) const;
    double doubleAt(int index) const;
    QString textAt(int index) const;
    QDateTime dateTimeAt(int index) const;
    // Weighing journal: a column as SQLite holds it (storage class, UTF-8 text or blob bytes).
    enum class StorageClass { integer, real, text, blob, null };
    struct StoredValue {
        StorageClass storageClass = StorageClass::null;
        qint64 integer = 0;
        double real = 0;
        std::string_view bytes; // text as UTF-8, or the blob
    };
    // The column read at once: a replay of millions of rows pays for each call into SQLite.
    StoredValue storedValueAt(int index) const;
    // The columns from `first` on, as many as `values` holds.
    void storedValuesAt(int first, std::span<StoredValue> values) const;
    std::string_view bytesAt(int index) const;
    void bindUtf8(int index, std::string_view utf8);

    // Reads a column into a record field; a NULL in a non-optional field fails the read. The
    // column is fetched from SQLite once and read from there: lists of long histories read tens of
    // millions of fields.
    template<typename T>
    void read(int index, T &out, const char *column) const
    {
        sqlite3_value *value = columnValue(index);
        if (isNullValue(value)) {
            failOnNull(column);
        }
        readPresent(index, value, out);
    }
    template<AnyOptional Optional>
    void read(int index, Optional &out, const char * /*column*/) const
    {
        sqlite3_value *value = columnValue(index);
        if (isNullValue(value)) {
            out.reset();
        } else if constexpr (std::is_same_v<Optional, SharedText>) {
            out = sharedText(index, value);
        } else {
            typename Optional::value_type present;
            readPresent(index, value, present);
            out = std::move(present);
        }
    }

private:
    sqlite3_value *columnValue(int index) const;
    static bool isNullValue(sqlite3_value *value);
    static void readPresent(int index, sqlite3_value *value, qint64 &out);
    static void readPresent(int index, sqlite3_value *value, bool &out);
    static void readPresent(int index, sqlite3_value *value, double &out);
    void readPresent(int index, sqlite3_value *value, QString &out) const;
    void readPresent(int index, sqlite3_value *value, QDateTime &out) const;
    QString text(int index, const char *utf8, int size) const;
    // A repeated text is handed out shared, without a copy of its own for the row.
    SharedText sharedText(int index, sqlite3_value *value) const;
    QDateTime localDateTime(qint64 seconds) const;
    [[noreturn]] static void failOnNull(const char *column);
    [[noreturn]] void fail() const;

    sqlite3 *_database;
    sqlite3_stmt *_statement;
    // The last local date-times built, by their seconds: a row often holds the same instant twice
    // (a weighing's first date and its creation, its second date and its last update), and each
    // local-time conversion asks the C library about the time zone again.
    mutable qint64 _recentSeconds[2] = {0, 0};
    mutable QDateTime _recentDateTimes[2];
    mutable int _nextRecent = 0;
    bool _sharesRepeatedTexts = false;
    mutable TextInterner _texts;
};
