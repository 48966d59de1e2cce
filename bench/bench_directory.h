#pragma once

#include <QString>

// Where the benchmarks keep the histories they generate: $TARVELO_BENCH_DIR when set, else
// "tarvelo-bench" in the temporary folder. Files are kept for the next run (a history of a
// million weighings takes minutes to make); each benchmark names its own.
class BenchDirectory {
public:
    static QString path();
    static QString filePath(const QString &fileName);
};
