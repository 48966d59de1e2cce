#pragma once

#include <string>

struct sqlite3;

// The reference the benchmarks compare with: every row of a query stepped through by hand, each
// column copied out as a plain value (a number added up, a text copied into one buffer). Returns
// the number of rows.
size_t rawStepLoop(sqlite3 *db, const std::string &sql);
