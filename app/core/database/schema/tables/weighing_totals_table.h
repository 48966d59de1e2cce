#pragma once

#include "core/database/sqlite/sqlite_connection.h"

#include <array>
#include <string>
#include <vector>

// The statistics' totals, kept by triggers on `weighings` as rows are inserted, updated and
// deleted, by this program or any other (the sqlite3 shell included): a figure never lags the
// table, and the dashboard reads a few thousand totals instead of every weighing.
//
// One row per (dimension, bucket, product), the id numbering them only:
// - "status": bucket "completed", "cancelled" or "pending" (any other status text), product "";
//   every weighing.
// - "producer" / "product": bucket the producer's / product's id when it is an integer, else the
//   text "none" (no id, or one that can name no row); product ""; completed weighings.
// - "hour": bucket the start, in Unix seconds, of the UTC hour of the second weighing date,
//   product the product's key as above; completed weighings with a second date. The amounts
//   payable depend on the product's unit when the figures are read, so each row keeps the sum of
//   the amounts under each of the three units that give one (kilogram, tonne, gram).
//
// Why UTC hours: a trigger cannot know the station's time zone (SQLite's 'localtime' follows the
// process that writes, and the zone may change), while the periods and the trend start at local
// midnights. Those fall on a UTC hour in every zone with a whole-hour offset, summer time
// included, so their totals are whole hours; in zones with a half- or quarter-hour offset the one
// hour that a local midnight cuts is read from the weighings themselves over the date index (an
// hour of weighings). Days would leave up to a day of weighings to read at each edge; quarter
// hours would multiply the rows by four for zones that few stations are in.
//
// Units: weights in whole grams and refractions in whole millionths of a percent (ExactUnits),
// amounts in whole FCFA (AmountScale::wholeFcfa), so that sums do not depend on the order in which
// they are made and removed. Rows whose count falls to 0 are deleted.
struct WeighingTotalsTable {
    static constexpr const char *name = "weighing_totals";
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"weighing_totals\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY, "
        "\"dimension\" TEXT NOT NULL, "
        "\"bucket\" NOT NULL, "
        "\"product\" NOT NULL, "
        "\"weighings\" INTEGER NOT NULL, "
        "\"net_grams\" INTEGER NOT NULL, "
        "\"refraction_millionths\" INTEGER NOT NULL, "
        "\"refractions\" INTEGER NOT NULL, "
        "\"amount_per_kg\" INTEGER NOT NULL, "
        "\"amount_per_tonne\" INTEGER NOT NULL, "
        "\"amount_per_gram\" INTEGER NOT NULL, "
        "UNIQUE (\"dimension\", \"bucket\", \"product\"))";
    static constexpr const char *noKey = "none";
    static constexpr int hourSeconds = 3600;

    // Creates the table and its triggers (a new file).
    static void create(SqliteConnection &connection);
    // Creates them and adds up the weighings already in the table (the upgrade of an older file).
    static void createAndFill(SqliteConnection &connection);

    // The contribution of one weighing row, as the triggers compute it, read by the columns
    // status group, producer key, product key, hour, grams, refraction millionths, refraction
    // count, amounts per kg, per tonne and per gram (NULL when the weighing has none under that
    // unit), with `row` the alias of the weighings table. For the weighings of an hour that a
    // local midnight cuts.
    static std::string contributionColumns(const std::string &row);
};

// How the triggers compute a weighing's contribution, in SQL.
namespace totals_sql {

// Every value is read as the program reads it (sqlite3_value_double / _int64 are CAST AS REAL /
// INTEGER), then turned into whole units exactly as ExactUnits and AmountScale do in C++.

inline std::string truncated(const std::string &value)
{
    return "CAST(" + value + " AS INTEGER)";
}

// std::round of a double below 2^53: the truncation, plus or minus one when the fraction (which
// the subtraction gives exactly) reaches one half. SQLite's round() adds 0.5 first, which rounds
// 0.49999999999999994 up.
inline std::string roundedHalfAway(const std::string &value)
{
    const std::string fraction = "((" + value + ") - " + truncated(value) + ")";
    return truncated(value) + " + (" + fraction + " >= 0.5) - (" + fraction + " <= -0.5)";
}

inline const std::string exactLimit = "9007199254740992.0"; // 2^53

// ExactUnits::wholeOf.
inline std::string whole(const std::string &value)
{
    return "(CASE WHEN abs(" + value + ") < " + exactLimit + " THEN " + roundedHalfAway(value) + " ELSE " + truncated(value)
        + " END)";
}

// AmountScale::wholeFcfa: none beyond what a double holds exactly (or for NULL).
inline std::string wholeFcfa(const std::string &value)
{
    return "(CASE WHEN abs(" + value + ") < " + exactLimit + " THEN " + roundedHalfAway(value) + " END)";
}

inline std::string real(const std::string &row, const char *column)
{
    return "CAST(" + row + "\"" + column + "\" AS REAL)";
}

inline std::string keyOf(const std::string &row, const char *column)
{
    return "(CASE WHEN typeof(" + row + "\"" + column + "\") = 'integer' THEN " + row + "\"" + column + "\" ELSE '"
        + WeighingTotalsTable::noKey + "' END)";
}

inline std::string statusGroup(const std::string &row)
{
    return "(CASE " + row + "\"status\" WHEN 'completed' THEN 'completed' WHEN 'cancelled' THEN 'cancelled' ELSE 'pending' END)";
}

inline std::string hourOf(const std::string &row)
{
    const std::string seconds = truncated(row + "\"weighing_date2\"");
    return "(" + seconds + " - ((" + seconds + " % 3600) + 3600) % 3600)";
}

inline std::string grams(const std::string &row)
{
    return "IFNULL(" + whole(real(row, "net_weight") + " * 1000.0") + ", 0)";
}

inline std::string isRefracted(const std::string &row)
{
    return "(IFNULL(" + real(row, "refraction") + ", 0) > 0)";
}

inline std::string refractionMillionths(const std::string &row)
{
    return "(CASE WHEN " + isRefracted(row) + " THEN " + whole(real(row, "refraction") + " * 1000000.0") + " ELSE 0 END)";
}

// The amount under one unit: (weight × price × multiplier) / divisor, in AmountScale's order.
inline std::string amount(const std::string &row, const char *multiplier, const char *divisor)
{
    const std::string payable = "CAST(COALESCE(" + row + "\"refracted_weight\", " + row + "\"net_weight\") AS REAL)";
    return wholeFcfa("((" + payable + " * " + real(row, "product_price") + ") * " + multiplier + ") / " + divisor);
}

inline constexpr std::array<std::array<const char *, 2>, 3> unitScales = {{{"1.0", "1.0"}, {"1.0", "1000.0"}, {"1000.0", "1.0"}}};

inline std::string completed(const std::string &row)
{
    return row + "\"status\" = 'completed'";
}

// The weighings whose contributions a statement adds: a trigger's NEW. or OLD. row (no FROM), or
// rows of the table under an alias.
struct RowSource {
    std::string row;
    std::string from;
    std::string where = "true";
};

inline RowSource triggerRow(const char *name)
{
    return {std::string(name) + ".", ""};
}

inline const std::string totalsColumns = "\"dimension\", \"bucket\", \"product\", \"weighings\", \"net_grams\", \"refraction_millionths\", "
                                         "\"refractions\", \"amount_per_kg\", \"amount_per_tonne\", \"amount_per_gram\"";

inline const std::string addedOnConflict = " ON CONFLICT DO UPDATE SET \"weighings\" = \"weighings\" + excluded.\"weighings\", "
                                           "\"net_grams\" = \"net_grams\" + excluded.\"net_grams\", "
                                           "\"refraction_millionths\" = \"refraction_millionths\" + excluded.\"refraction_millionths\", "
                                           "\"refractions\" = \"refractions\" + excluded.\"refractions\", "
                                           "\"amount_per_kg\" = \"amount_per_kg\" + excluded.\"amount_per_kg\", "
                                           "\"amount_per_tonne\" = \"amount_per_tonne\" + excluded.\"amount_per_tonne\", "
                                           "\"amount_per_gram\" = \"amount_per_gram\" + excluded.\"amount_per_gram\"";

// One upsert per dimension, adding `sign` times the contributions of the source's rows, under
// the dimensions' names after `prefix`.
inline std::vector<std::string> upserts(const RowSource &source, const char *sign, const std::string &prefix = "")
{
    const std::string &row = source.row;
    const std::string s = std::string(sign) + " * ";
    const std::string head = "INSERT INTO \"weighing_totals\" (" + totalsColumns + ") SELECT '" + prefix;
    const std::string counts = s + "1, " + s + grams(row) + ", ";
    std::string amounts;
    for (const auto &[multiplier, divisor] : unitScales) {
        amounts += ", " + s + "IFNULL(" + amount(row, multiplier, divisor) + ", 0)";
    }
    // The WHERE keeps SQLite from reading ON CONFLICT as a join's ON.
    const std::string everyRow = source.from + " WHERE (" + source.where + ")";
    const std::string completedRows = everyRow + " AND " + completed(row);
    return {
        head + "status', " + statusGroup(row) + ", '', " + counts + s + refractionMillionths(row) + ", " + s + isRefracted(row)
            + ", 0, 0, 0" + everyRow + addedOnConflict,
        head + "producer', " + keyOf(row, "farmer_id") + ", '', " + counts + "0, 0, 0, 0, 0" + completedRows + addedOnConflict,
        head + "product', " + keyOf(row, "product_id") + ", '', " + counts + "0, 0, 0, 0, 0" + completedRows + addedOnConflict,
        head + "hour', " + hourOf(row) + ", " + keyOf(row, "product_id") + ", " + counts + "0, 0" + amounts + completedRows + " AND "
            + row + "\"weighing_date2\" IS NOT NULL" + addedOnConflict,
    };
}

// The rows of OLD's keys that no weighing counts in any more.
inline std::vector<std::string> emptiedRowsRemoval()
{
    const std::string row = "OLD.";
    const std::string head = "DELETE FROM \"weighing_totals\" WHERE \"weighings\" = 0 AND ";
    return {
        head + "\"dimension\" = 'status' AND \"bucket\" = " + statusGroup(row) + " AND \"product\" = ''",
        head + "\"dimension\" = 'producer' AND \"bucket\" = " + keyOf(row, "farmer_id") + " AND \"product\" = ''",
        head + "\"dimension\" = 'product' AND \"bucket\" = " + keyOf(row, "product_id") + " AND \"product\" = ''",
        head + "\"dimension\" = 'hour' AND \"bucket\" = " + hourOf(row) + " AND \"product\" = " + keyOf(row, "product_id"),
    };
}

// Rows that a REPLACE deletes do not fire the delete trigger (SQLite fires it only with recursive
// triggers on, which other programs' connections do not set). So before each insert, and each
// change of a weighing's id or code, the removal of the rows that it would replace is staged
// under the dimensions "replaced:..."; after the row is written (it was then inserted, or
// changed, and the others replaced) the staging is added to the totals. A statement that fails
// takes its staging with it; an insert that a conflict skips (OR IGNORE, or an upsert's DO
// UPDATE, which has its own trigger) leaves it to the next, which clears it first. The figures
// never read it. An insert that gives no id reads -1 as NEW.id: a weighing whose id is -1 (never
// one that SQLite numbered) is looked for by its code only.
inline const std::string replacedPrefix = "replaced:";
inline const std::string stagedRows = "\"dimension\" >= 'replaced:' AND \"dimension\" < 'replaced;'";

inline std::string stagingCleared()
{
    return "DELETE FROM \"weighing_totals\" WHERE " + stagedRows;
}

inline std::vector<std::string> replacedRowsStaged(const std::string &conflicting)
{
    std::vector<std::string> statements = {stagingCleared()};
    for (const std::string &statement : upserts({"\"r\".", " FROM \"weighings\" AS \"r\"", conflicting}, "-1", replacedPrefix)) {
        statements.push_back(statement);
    }
    return statements;
}

inline std::vector<std::string> stagingApplied()
{
    const std::string unprefixed = "substr(\"dimension\", " + std::to_string(replacedPrefix.size() + 1) + ")";
    return {
        "INSERT INTO \"weighing_totals\" (" + totalsColumns + ") SELECT " + unprefixed
            + ", \"bucket\", \"product\", \"weighings\", \"net_grams\", \"refraction_millionths\", \"refractions\", \"amount_per_kg\", "
              "\"amount_per_tonne\", \"amount_per_gram\" FROM \"weighing_totals\" WHERE "
            + stagedRows + addedOnConflict,
        "DELETE FROM \"weighing_totals\" WHERE \"weighings\" = 0 AND (\"dimension\", \"bucket\", \"product\") IN (SELECT " + unprefixed
            + ", \"bucket\", \"product\" FROM \"weighing_totals\" WHERE " + stagedRows + ")",
        stagingCleared(),
    };
}

inline std::string trigger(const char *name, const std::string &event, const std::vector<std::vector<std::string>> &parts)
{
    std::string sql = std::string("CREATE TRIGGER IF NOT EXISTS \"") + name + "\" " + event + " ON \"weighings\" BEGIN ";
    for (const auto &statements : parts) {
        for (const std::string &statement : statements) {
            sql += statement + "; ";
        }
    }
    return sql + "END";
}

// The columns an update must change to change a total.
inline constexpr const char *countedColumns = "\"status\", \"weighing_date2\", \"net_weight\", \"refraction\", \"refracted_weight\", "
                                              "\"farmer_id\", \"product_id\", \"product_price\"";
inline constexpr const char *keyColumns = "\"id\", \"weighing_code\"";

} // namespace totals_sql

inline void WeighingTotalsTable::create(SqliteConnection &connection)
{
    using namespace std::string_literals;
    namespace sql = totals_sql;
    connection.execute(createStatement);
    const std::string updateOfKeys = "UPDATE OF "s + sql::keyColumns;
    for (const std::string &trigger : {
             sql::trigger("weighing_totals_insert_replacing", "BEFORE INSERT",
                          {sql::replacedRowsStaged("(NEW.\"id\" <> -1 AND \"r\".\"id\" = NEW.\"id\") OR \"r\".\"weighing_code\" = NEW.\"weighing_code\"")}),
             sql::trigger("weighing_totals_insert", "AFTER INSERT", {sql::stagingApplied(), sql::upserts(sql::triggerRow("NEW"), "1")}),
             sql::trigger("weighing_totals_update", "AFTER UPDATE OF "s + sql::countedColumns,
                          {sql::upserts(sql::triggerRow("OLD"), "-1"), sql::upserts(sql::triggerRow("NEW"), "1"), sql::emptiedRowsRemoval()}),
             sql::trigger("weighing_totals_key_update_replacing", "BEFORE " + updateOfKeys,
                          {sql::replacedRowsStaged("\"r\".\"id\" <> OLD.\"id\" AND (\"r\".\"id\" = NEW.\"id\" OR \"r\".\"weighing_code\" = NEW.\"weighing_code\")")}),
             sql::trigger("weighing_totals_key_update", "AFTER " + updateOfKeys, {sql::stagingApplied()}),
             sql::trigger("weighing_totals_delete", "AFTER DELETE", {sql::upserts(sql::triggerRow("OLD"), "-1"), sql::emptiedRowsRemoval()}),
         }) {
        connection.execute(trigger);
    }
}

inline void WeighingTotalsTable::createAndFill(SqliteConnection &connection)
{
    create(connection);
    // The triggers' own statements over every row, so the totals are what they would have made.
    for (const std::string &statement : totals_sql::upserts({"\"w\".", " FROM \"weighings\" AS \"w\""}, "1")) {
        connection.execute(statement);
    }
}

inline std::string WeighingTotalsTable::contributionColumns(const std::string &row)
{
    std::string columns = totals_sql::statusGroup(row) + ", " + totals_sql::keyOf(row, "farmer_id") + ", " + totals_sql::keyOf(row, "product_id") + ", " + totals_sql::hourOf(row)
        + ", " + totals_sql::grams(row) + ", " + totals_sql::refractionMillionths(row) + ", " + totals_sql::isRefracted(row);
    for (const auto &[multiplier, divisor] : totals_sql::unitScales) {
        columns += ", " + totals_sql::amount(row, multiplier, divisor);
    }
    return columns;
}
