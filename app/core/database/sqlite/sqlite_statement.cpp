/*
 * Moves values between Qt types and a prepared statement borrowed from the connection. Parameters
 * are bound first, then each step makes one row current for the column reads. Record fields go
 * through a single sqlite3_value, checked for NULL and then converted by the overload for the
 * field's type. Raw reads return views into SQLite's own memory, which must be used or copied
 * before the next step or the end of the object.
 */
#include "core/database/sqlite/sqlite_statement.h"

#include "core/database/sqlite/database_exception.h"

#include <sqlite3.h>

// The statement goes back to the cache with its read ended and its parameters NULL again, so the
// next borrower inherits no values. The result of the reset is ignored because it only repeats an
// error that the last step already reported.
SqliteStatement::~SqliteStatement()
{
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

void SqliteStatement::fail() const
{
    throw DatabaseException(sqlite3_errmsg(_database), sqlite3_extended_errcode(_database));
}

void SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(_statement, index) != SQLITE_OK) {
        fail();
    }
}

void SqliteStatement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK) {
        fail();
    }
}

void SqliteStatement::bind(int index, bool value)
{
    // The cast selects the qint64 overload; a plain int would be ambiguous between the overloads.
    bind(index, qint64(value ? 1 : 0));
}

void SqliteStatement::bind(int index, double value)
{
    if (sqlite3_bind_double(_statement, index, value) != SQLITE_OK) {
        fail();
    }
}

void SqliteStatement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as `utf8` is gone when this returns. A null
    // QString is bound as an empty text, not as NULL.
    if (sqlite3_bind_text64(_statement, index, utf8.constData(), quint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8)
        != SQLITE_OK) {
        fail();
    }
}

void SqliteStatement::bind(int index, const QDateTime &value)
{
    if (!value.isValid()) {
        bindNull(index);
        return;
    }
    // Integer division truncates toward zero: the milliseconds are dropped, never rounded up.
    bind(index, qint64(value.toMSecsSinceEpoch() / 1000));
}

bool SqliteStatement::step()
{
    const int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    fail();
}

void SqliteStatement::run()
{
    // Rows, should there be some, are stepped over unread.
    while (step()) {
    }
}

bool SqliteStatement::isNull(int index) const
{
    return sqlite3_column_type(_statement, index) == SQLITE_NULL;
}

qint64 SqliteStatement::int64At(int index) const
{
    return sqlite3_column_int64(_statement, index);
}

double SqliteStatement::doubleAt(int index) const
{
    return sqlite3_column_double(_statement, index);
}

QString SqliteStatement::textAt(int index) const
{
    // The text is fetched before its size: the fetch may convert the value to UTF-8, and the size
    // must be that of the converted form.
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(_statement, index));
    return text(index, utf8, sqlite3_column_bytes(_statement, index));
}

QString SqliteStatement::text(int index, const char *utf8, int size) const
{
    return _sharesRepeatedTexts ? _texts.text(index, utf8, size) : QString::fromUtf8(utf8, size);
}

QDateTime SqliteStatement::dateTimeAt(int index) const
{
    return localDateTime(int64At(index));
}

QDateTime SqliteStatement::localDateTime(qint64 seconds) const
{
    // Two slots, replaced in turn. For the seconds 100, 200, 100 the third call finds the first
    // slot; a 300 after that overwrites it, as the older entry. The validity test keeps an unused
    // slot, whose seconds are 0, from answering for the epoch itself.
    for (int i = 0; i < 2; ++i) {
        if (_recentDateTimes[i].isValid() && _recentSeconds[i] == seconds) {
            return _recentDateTimes[i];
        }
    }
    QDateTime dateTime = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    _recentSeconds[_nextRecent] = seconds;
    _recentDateTimes[_nextRecent] = dateTime;
    _nextRecent = 1 - _nextRecent;
    return dateTime;
}

// Record fields, from the column's value: the same conversions as sqlite3_column_* make.
sqlite3_value *SqliteStatement::columnValue(int index) const
{
    // SQLite does not lock a value obtained this way, so reading it relies on the connection being
    // used by one thread. The pointer holds until the next step or reset.
    return sqlite3_column_value(_statement, index);
}

bool SqliteStatement::isNullValue(sqlite3_value *value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

void SqliteStatement::readPresent(int /*index*/, sqlite3_value *value, qint64 &out)
{
    out = sqlite3_value_int64(value);
}

void SqliteStatement::readPresent(int /*index*/, sqlite3_value *value, bool &out)
{
    // Converted to an integer before the comparison: 3 reads as true, but 0.5 becomes 0 and reads
    // as false.
    out = sqlite3_value_int64(value) != 0;
}

void SqliteStatement::readPresent(int /*index*/, sqlite3_value *value, double &out)
{
    out = sqlite3_value_double(value);
}

SharedText SqliteStatement::sharedText(int index, sqlite3_value *value) const
{
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    return _sharesRepeatedTexts ? _texts.sharedText(index, utf8, size) : SharedText(QString::fromUtf8(utf8, size));
}

void SqliteStatement::readPresent(int index, sqlite3_value *value, QString &out) const
{
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(value));
    out = text(index, utf8, sqlite3_value_bytes(value));
}

void SqliteStatement::readPresent(int /*index*/, sqlite3_value *value, QDateTime &out) const
{
    out = localDateTime(sqlite3_value_int64(value));
}

void SqliteStatement::failOnNull(const char *column)
{
    throw DatabaseException(QStringLiteral("Unexpected NULL in the NOT NULL column %1").arg(QLatin1String(column)));
}

// Weighing journal
namespace {

// Each class is read by its own accessor, so the integer 5 and the text '5' stay distinct. Text
// and blob bytes are not copied.
SqliteStatement::StoredValue storedValueOf(sqlite3_value *value)
{
    using StorageClass = SqliteStatement::StorageClass;
    SqliteStatement::StoredValue stored;
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        stored.storageClass = StorageClass::integer;
        stored.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        stored.storageClass = StorageClass::real;
        stored.real = sqlite3_value_double(value);
        break;
    case SQLITE_TEXT: {
        stored.storageClass = StorageClass::text;
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        stored.bytes = text ? std::string_view(text, size_t(sqlite3_value_bytes(value))) : std::string_view();
        break;
    }
    case SQLITE_BLOB: {
        stored.storageClass = StorageClass::blob;
        const auto *blob = static_cast<const char *>(sqlite3_value_blob(value));
        // A zero-length blob comes back as a null pointer; the view is then empty while the
        // storage class still says blob.
        stored.bytes = blob ? std::string_view(blob, size_t(sqlite3_value_bytes(value))) : std::string_view();
        break;
    }
    // NULL needs no work: a new StoredValue already has that class.
    default: break;
    }
    return stored;
}

} // namespace

SqliteStatement::StoredValue SqliteStatement::storedValueAt(int index) const
{
    return storedValueOf(sqlite3_column_value(_statement, index));
}

void SqliteStatement::storedValuesAt(int first, std::span<StoredValue> values) const
{
    for (size_t i = 0; i < values.size(); ++i) {
        // With `first` 2 and three values, columns 2, 3 and 4 are read; the caller keeps the range
        // within the row.
        values[i] = storedValueOf(sqlite3_column_value(_statement, first + int(i)));
    }
}

std::string_view SqliteStatement::bytesAt(int index) const
{
    // The type is asked before anything is read, since a conversion leaves it undefined. Numbers
    // come out as their text, 12 as "12"; a NULL and an empty blob both end as an empty view.
    const void *bytes = sqlite3_column_type(_statement, index) == SQLITE_BLOB ? sqlite3_column_blob(_statement, index)
                                                                                : static_cast<const void *>(sqlite3_column_text(_statement, index));
    const int size = sqlite3_column_bytes(_statement, index);
    return bytes ? std::string_view(static_cast<const char *>(bytes), size_t(size)) : std::string_view();
}

void SqliteStatement::bindUtf8(int index, std::string_view utf8)
{
    // A view without data, such as a default one, is bound as NULL, whereas an empty view into a
    // real string is bound as an empty text. The bytes are copied, so the view may end after the
    // call.
    if (sqlite3_bind_text64(_statement, index, utf8.data(), quint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK) {
        fail();
    }
}
