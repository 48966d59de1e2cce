/*
 * Works out the benchmarks' folder afresh at each call and creates it if missing, before handing
 * out a path.
 */
#include "bench_directory.h"

#include <QDir>

QString BenchDirectory::path()
{
    const QString directory = qEnvironmentVariable("TARVELO_BENCH_DIR", QDir::temp().filePath(QStringLiteral("tarvelo-bench")));
    QDir().mkpath(directory);
    return directory;
}

QString BenchDirectory::filePath(const QString &fileName)
{
    return QDir(path()).filePath(fileName);
}
