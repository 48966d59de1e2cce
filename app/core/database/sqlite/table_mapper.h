/*
 * Turns a table's column tuple into SQL text and into loops that move values between a statement
 * and a record or change set. The tuple's order holds it together: it fixes the result index of
 * each read and the parameter number of each write, so the loop that builds the SQL and the loop
 * that reads or binds must visit the same columns in the same order. Reads go from the SELECT text
 * through a stepped statement into records; writes name the present slots, bind those same slots
 * and then run.
 */
#pragma once

#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/sqlite_statement.h"
#include "core/utils/compact_optional.h"
#include "core/utils/huge_pages.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

// Reads, writes, prints and hashes the rows of one table from its column list (Table::columns).
// Column names come from the table definitions only; every value goes through a bound parameter.
template<typename Table>
class TableMapper {
public:
    using Record = typename Table::Record;
    using Companion = typename Table::Companion;

    // SELECT of every column by name, so files upgraded from older versions (whose columns were
    // appended in another order) read the same way.
    static const std::string &selectSql()
    {
        // Built on the first call and kept for each Table type. Columns id and name of a table t
        // give SELECT "id", "name" FROM "t".
        static const std::string sql = [] {
            std::string columns;
            forEachColumn([&](int index, const auto &column) {
                columns += (index ? ", \"" : "\"") + std::string(column.name) + "\"";
            });
            return "SELECT " + columns + " FROM \"" + Table::name + "\"";
        }();
        return sql;
    }

    // The same columns, qualified by a table alias, for a SELECT that joins other tables.
    static std::string columnList(const std::string &alias)
    {
        std::string columns;
        // With alias w the result is "w"."id", "w"."name" and so on. Put this list first in the
        // joined SELECT: readInto counts result columns from 0, so the other tables' columns have
        // to follow it.
        forEachColumn([&](int index, const auto &column) {
            columns += (index ? ", \"" : "\"") + alias + "\".\"" + std::string(column.name) + "\"";
        });
        return columns;
    }

    static Record read(const SqliteStatement &statement)
    {
        Record record;
        readInto(statement, record);
        return record;
    }

    // The position in the tuple is the result column index, so the statement must select these
    // columns first and in tuple order. Extra columns after them are ignored here.
    static void readInto(const SqliteStatement &statement, Record &record)
    {
        forEachColumn([&](int index, const auto &column) { statement.read(index, record.*column.field, column.name); });
    }

    // expectedCount only sizes the first allocation. With 0, or with more rows than expected, the
    // list still takes every row but has to grow on the way.
    static QList<Record> readAll(SqliteStatement &statement, qsizetype expectedCount = 0)
    {
        QList<Record> records;
        records.reserve(expectedCount);
        // Comes after reserve because it needs the address and size of the block already
        // allocated. If the list outgrows that block, the rows move to one that had no such
        // advice.
        HugePages::advise(records.constData(), size_t(records.capacity()) * sizeof(Record));
        statement.shareRepeatedTexts();
        // Each record is read where it stays: a weighing is over half a kilobyte.
        while (statement.step()) {
            readInto(statement, records.emplaceBack());
        }
        return records;
    }

    // Steps once and leaves further rows unread, so when several rows match, the statement's own
    // order decides which is returned.
    static std::optional<Record> readFirst(SqliteStatement &statement)
    {
        if (!statement.step()) {
            return std::nullopt;
        }
        return read(statement);
    }

    // The rows are counted first so the list is allocated once: records are large, and growing
    // the list step by step moves every one of them several times. Only this thread writes, so
    // the count cannot change in between.
    static QList<Record> selectAll(SqliteConnection &connection, const std::string &clause = {})
    {
        // The clause is appended as it stands to both statements, so it must begin with a space
        // and make sense after either SELECT. Nothing is bound here, so it cannot carry
        // placeholders. A LIMIT does not lower the count, which then merely reserves more room
        // than the rows need.
        SqliteStatement count = connection.prepare("SELECT COUNT(*) FROM \"" + std::string(Table::name) + "\"" + clause);
        count.step();
        SqliteStatement statement = connection.prepare(selectSql() + clause);
        return readAll(statement, qsizetype(count.int64At(0)));
    }

    // Writes the present slots; absent ones take their column defaults.
    static qint64 insert(SqliteConnection &connection, const Companion &changes)
    {
        requireInsertSlots(changes);
        std::string names;
        std::string placeholders;
        forEachColumn([&](int, const auto &column) {
            // A slot holding NULL is present too: it is written as NULL and does not fall back to
            // the column default. With id absent and two others a and b present, the lists become
            // "a", "b" and ?, ?.
            if ((changes.*column.slot).present()) {
                names += (names.empty() ? "\"" : ", \"") + std::string(column.name) + "\"";
                placeholders += placeholders.empty() ? "?" : ", ?";
            }
        });
        const std::string table = std::string("\"") + Table::name + "\"";
        // Without a present slot the column list would be empty, which SQLite's INSERT syntax does
        // not allow, hence the DEFAULT VALUES form.
        SqliteStatement statement = connection.prepare(
            names.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                          : "INSERT INTO " + table + " (" + names + ") VALUES (" + placeholders + ")");
        // SQLite numbers parameters from 1. The number advances only on present slots, the same
        // test that wrote the placeholders, so the two loops must keep identical conditions.
        int parameter = 1;
        forEachColumn([&](int, const auto &column) {
            const auto &slot = changes.*column.slot;
            if (slot.present()) {
                statement.bind(parameter++, slot.value());
            }
        });
        statement.run();
        // Has to be read before anything else is inserted on this connection, since it reports the
        // latest insert.
        return connection.lastInsertRowId();
    }

    // Update by the change set's id: every other present slot is written, absent ones keep
    // their stored values. True when a row had that id.
    static bool update(SqliteConnection &connection, const Companion &changes)
    {
        // A missing id throws, which leaves false to mean that no row had the id or that there was
        // nothing to write.
        if (!changes.id.present()) {
            throw DatabaseException(QStringLiteral("An update of %1 needs an id").arg(QLatin1String(Table::name)));
        }
        return updateById(connection, changes.id.value(), changes);
    }

    // `condition` (SQL without outside text) restricts the update further: " AND \"status\" = 'x'".
    static bool updateById(SqliteConnection &connection, qint64 id, const Companion &changes, const std::string &condition = {})
    {
        std::string assignments;
        forEachColumn([&](int index, const auto &column) {
            // Index 0 is taken to be the id, so a table definition must list its id first. An id
            // present in the changes is passed over; the row is chosen by the id argument alone.
            if (index > 0 && (changes.*column.slot).present()) {
                assignments += (assignments.empty() ? "\"" : ", \"") + std::string(column.name) + "\" = ?";
            }
        });
        // An empty SET list is not valid SQL. The result is false here even if the row exists,
        // because the database is not asked.
        if (assignments.empty()) {
            return false;
        }
        // The condition joins the WHERE clause after the id, so a row with the right id that fails
        // it gives false, just like a missing row.
        SqliteStatement statement =
            connection.prepare("UPDATE \"" + std::string(Table::name) + "\" SET " + assignments + " WHERE \"id\" = ?" + condition);
        int parameter = 1;
        forEachColumn([&](int index, const auto &column) {
            const auto &slot = changes.*column.slot;
            if (index > 0 && slot.present()) {
                statement.bind(parameter++, slot.value());
            }
        });
        // After the loop the counter stands on the next free number: two assignments take 1 and 2,
        // and the id takes 3. The condition can have no placeholder of its own, as nothing would
        // bind it.
        statement.bind(parameter, id);
        statement.run();
        // SQLite counts a matched row even when the new values equal the stored ones, so true
        // means matched, not altered.
        return connection.changes() > 0;
    }

    static int deleteById(SqliteConnection &connection, qint64 id)
    {
        SqliteStatement statement =
            connection.prepare("DELETE FROM \"" + std::string(Table::name) + "\" WHERE \"id\" = ?");
        statement.bind(1, id);
        statement.run();
        return connection.changes();
    }

    static std::optional<Record> selectById(SqliteConnection &connection, qint64 id)
    {
        SqliteStatement statement = connection.prepare(selectSql() + " WHERE \"id\" = ?");
        statement.bind(1, id);
        return readFirst(statement);
    }

    // Gives the record name with its fields in column order, such as (id: 3, phone: null). Texts
    // are neither quoted nor escaped, so the result is for reading, not for parsing back.
    static QString describe(const Record &record)
    {
        QStringList fields;
        forEachColumn([&](int, const auto &column) {
            fields.append(QLatin1String(column.fieldName) + QStringLiteral(": ") + text(record.*column.field));
        });
        return QLatin1String(Table::recordName) + QLatin1Char('(') + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
    }

    static QString describe(const Companion &changes)
    {
        QStringList fields;
        forEachColumn([&](int, const auto &column) {
            const auto &slot = changes.*column.slot;
            // A present NULL prints as Value(null) and an absent slot as Value.absent(), which
            // keeps the two cases distinguishable.
            fields.append(QLatin1String(column.fieldName) + QStringLiteral(": ")
                          + (slot.present() ? QStringLiteral("Value(%1)").arg(text(slot.value()))
                                            : QStringLiteral("Value.absent()")));
        });
        return QLatin1String(Table::companionName) + QLatin1Char('(') + fields.join(QStringLiteral(", "))
            + QLatin1Char(')');
    }

    static size_t hash(const Record &record, size_t seed)
    {
        forEachColumn([&](int, const auto &column) {
            // Each step mixes in the seed left by the previous field, so the position of a value
            // matters as well as the value. Equal fields and an equal starting seed give an equal
            // hash.
            seed ^= fieldHash(record.*column.field) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
        });
        return seed;
    }

private:
    template<typename Function>
    static void forEachColumn(Function &&function)
    {
        // The fold over the comma operator runs left to right, which guarantees indexes 0, 1, 2 in
        // tuple order. Columns may differ in type, so the function passed in must accept any of
        // them, as a generic lambda does.
        std::apply([&](const auto &...columns) {
            int index = 0;
            (function(index++, columns), ...);
        }, Table::columns);
    }

    static void requireInsertSlots(const Companion &changes)
    {
        forEachColumn([&](int, const auto &column) {
            // Stops at the first missing column in tuple order. Only presence is tested, so a slot
            // holding NULL passes.
            if (column.requiredOnInsert && !(changes.*column.slot).present()) {
                throw DatabaseException(QStringLiteral("An insert into %1 needs a value for %2")
                                            .arg(QLatin1String(Table::name), QLatin1String(column.name)));
            }
        });
    }

    // The overloads expect exactly these field types; a plain int would convert equally well to
    // qint64, bool or double and fail to compile as ambiguous.
    static QString text(qint64 value) { return QString::number(value); }
    static QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    // Uses the fewest digits that still read back as the same double, so 0.1 prints as 0.1.
    static QString text(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }
    static QString text(const QString &value) { return value; }
    static QString text(const QDateTime &value) { return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }
    template<AnyOptional Optional>
    static QString text(const Optional &value)
    {
        return value ? text(*value) : QStringLiteral("null");
    }

    template<typename T>
    static size_t fieldHash(const T &value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return qHash(qint64(value));
        } else {
            return qHash(value);
        }
    }
    // Being constrained, this overload wins over the general one for optionals, then hashes the
    // value inside.
    template<AnyOptional Optional>
    static size_t fieldHash(const Optional &value)
    {
        // Null gets a fixed non-zero hash, which sets it apart from a value that hashes to 0.
        return value ? fieldHash(*value) : size_t(0x51ed270b);
    }
};
