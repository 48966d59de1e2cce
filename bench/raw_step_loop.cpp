/*
 * Steps through a query with the bare sqlite3 API, touching every value so the cost of reading it
 * is included.
 */
#include "raw_step_loop.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

size_t rawStepLoop(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *statement = nullptr;
    // If preparing fails the statement stays null, stepping yields no row and the result is 0.
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    size_t rows = 0;
    std::string text;
    double sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0, columns = sqlite3_column_count(statement); i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_TEXT:
                text.assign(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)), size_t(sqlite3_column_bytes(statement, i)));
                break;
            case SQLITE_NULL: break;
            default: sum += sqlite3_column_double(statement, i); break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    // Keeps the compiler from dropping the otherwise unused sum.
    benchmark::DoNotOptimize(sum);
    return rows;
}
