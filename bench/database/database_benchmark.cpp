// Reading every weighing through AppDatabase against a plain sqlite3 step loop over the same file,
// and the round trip of a trivial statement through the database worker against the same
// statement run directly.
#include "history_generator.h"
#include "one_core_for_this_scope.h"

#include "core/database/app_database.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir &workDirectory()
{
    static QTemporaryDir directory;
    return directory;
}

// One generated file per size, made at its first use.
QString historyFile(int weighings)
{
    static std::map<int, QString> files;
    auto found = files.find(weighings);
    if (found == files.end()) {
        const QString path = workDirectory().filePath(QStringLiteral("history-%1.db").arg(weighings));
        HistoryGenerator::fill(path, weighings);
        found = files.emplace(weighings, path).first;
    }
    return found->second;
}

// Without the per-connection lock, as the application's own connection, so the reference does
// not pay for a lock the application does not take.
sqlite3 *openReference(const QString &path)
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    return raw;
}

// The reference: every column of every weighing into plain values.
struct PlainWeighing {
    std::vector<long long> integers;
    std::vector<double> reals;
    std::vector<std::string> texts;
};

size_t rawReadAllWeighings(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM weighings", -1, &statement, nullptr);
    std::vector<PlainWeighing> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        PlainWeighing row;
        const int columns = sqlite3_column_count(statement);
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER: row.integers.push_back(sqlite3_column_int64(statement, i)); break;
            case SQLITE_FLOAT: row.reals.push_back(sqlite3_column_double(statement, i)); break;
            case SQLITE_TEXT:
                row.texts.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)),
                                       size_t(sqlite3_column_bytes(statement, i)));
                break;
            default: break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows.size();
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QCoro::Task<qsizetype> readAllThroughDatabase(AppDatabase &database)
{
    const QList<Weighing> weighings = co_await database.getAllWeighings();
    co_return weighings.size();
}

// Iteration time is the AppDatabase read; the raw loop runs beside it in the same iteration.
void ReadAllWeighings(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)));
    const OneCoreForThisScope sameCore;
    AppDatabase database(path);
    sqlite3 *raw = openReference(path);
    QCoro::waitFor(readAllThroughDatabase(database)); // opens the file outside the measure

    double appSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        const qsizetype read = QCoro::waitFor(readAllThroughDatabase(database));
        const double app = secondsSince(start);
        start = Clock::now();
        const size_t rawRead = rawReadAllWeighings(raw);
        rawSeconds += secondsSince(start);
        appSeconds += app;
        state.SetIterationTime(app);
        if (read != state.range(0) || rawRead != size_t(state.range(0))) {
            state.SkipWithError("wrong row count");
        }
    }
    sqlite3_close(raw);
    state.counters["app_ms"] = appSeconds * 1000 / double(state.iterations());
    state.counters["raw_ms"] = rawSeconds * 1000 / double(state.iterations());
    state.counters["ratio"] = appSeconds / rawSeconds;
}
BENCHMARK(ReadAllWeighings)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

QCoro::Task<> timeRoundTrips(AppDatabase &database, std::vector<double> &micros, int count)
{
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        co_await database.getFarmerById(0);
        micros.push_back(secondsSince(start) * 1e6);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The same trivial lookup through the worker and directly on a connection of this thread.
void TrivialStatementRoundTrip(benchmark::State &state)
{
    const QString path = workDirectory().filePath(QStringLiteral("round-trip.db"));
    AppDatabase database(path);
    std::vector<double> warmUp;
    QCoro::waitFor(timeRoundTrips(database, warmUp, 10));
    sqlite3 *raw = openReference(path);
    sqlite3_stmt *direct = nullptr;
    sqlite3_prepare_v2(raw, "SELECT * FROM farmers WHERE id = ?", -1, &direct, nullptr);

    std::vector<double> workerMicros;
    std::vector<double> directMicros;
    for (auto _ : state) {
        QCoro::waitFor(timeRoundTrips(database, workerMicros, 1000));
        for (int i = 0; i < 1000; ++i) {
            const auto start = Clock::now();
            sqlite3_bind_int64(direct, 1, 0);
            while (sqlite3_step(direct) == SQLITE_ROW) {
            }
            sqlite3_reset(direct);
            directMicros.push_back(secondsSince(start) * 1e6);
        }
    }
    sqlite3_finalize(direct);
    sqlite3_close(raw);
    state.counters["worker_median_us"] = median(workerMicros);
    state.counters["direct_median_us"] = median(directMicros);
    state.SetItemsProcessed(int64_t(workerMicros.size()));
}
BENCHMARK(TrivialStatementRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
