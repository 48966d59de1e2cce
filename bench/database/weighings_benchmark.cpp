// The weighings chain at a station's scale: every weighing with its three names through AppDatabase
// against a plain sqlite3 step loop over the same JOIN; the pending list (1,000 pending among the
// history) from call to the published success, against the same query run directly; and the
// database time of saving a first weighing and completing it, against a raw INSERT and UPDATE.
#include "bench_directory.h"
#include "history_generator.h"
#include "one_core_for_this_scope.h"
#include "raw_step_loop.h"

#include "core/database/app_database.h"
#include "core/utils/huge_pages.h"
#include "features/weighings/data/datasources/weighing_local_data_source.h"
#include "features/weighings/data/queries/weighings_readings.h"
#include "features/weighings/data/repositories/weighing_repository.h"
#include "features/weighings/presentation/cubits/get_pending_weighings_cubit.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

sqlite3 *openRaw(const QString &path)
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    return raw;
}

// A history of `weighings` rows of which exactly `pending` are in progress, made at first use and
// kept in the benchmarks' folder.
QString historyFile(int weighings, int pending)
{
    const QString path = BenchDirectory::filePath(QStringLiteral("history-%1-%2-pending.db").arg(weighings).arg(pending));
    if (!QFile::exists(path)) {
        const QString partial = path + QStringLiteral(".part");
        HistoryGenerator::fill(partial, weighings);
        sqlite3 *raw = openRaw(partial);
        const std::string sql = "UPDATE weighings SET status = 'completed' WHERE status = 'in_progress' AND id NOT IN "
                                "(SELECT id FROM weighings WHERE status = 'in_progress' ORDER BY id LIMIT "
                                + std::to_string(pending) + ")";
        sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        QFile::rename(partial, path);
    }
    return path;
}

// The same JOIN as the application's, names absent without an id and empty for a vanished row.
const char *joinSql = "SELECT w.*, CASE WHEN w.farmer_id IS NULL THEN NULL ELSE COALESCE(f.name, '') END, "
                      "CASE WHEN w.product_id IS NULL THEN NULL ELSE COALESCE(p.name, '') END, "
                      "CASE WHEN w.user_id IS NULL THEN NULL ELSE COALESCE(u.username, '') END "
                      "FROM weighings w LEFT JOIN farmers f ON f.id = w.farmer_id "
                      "LEFT JOIN products p ON p.id = w.product_id LEFT JOIN users u ON u.id = w.user_id";

QCoro::Task<QList<WeighingWithNames>> readWithNames(AppDatabase &database)
{
    co_return co_await WeighingsReadings(database).getAllWeighingsWithNames();
}

// The first write to memory the process has not used yet: on a virtual machine whose host backs
// the guest's memory on demand, this alone can cost as much as the read that fills the list.
double freshMemoryMs(size_t bytes)
{
    const auto start = Clock::now();
    auto *memory = static_cast<char *>(std::malloc(bytes));
    HugePages::advise(memory, bytes);
    for (size_t at = 0; at < bytes; at += 4096) {
        memory[at] = 1;
    }
    benchmark::DoNotOptimize(memory);
    std::free(memory);
    return millisecondsSince(start);
}

// The list is measured from the call until it is in the caller's hands; freeing it afterwards is
// the caller's business. Beside the ratio: the first touch of as many bytes as the list holds.
void ReadAllWeighingsWithNames(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)), 1000);
    const OneCoreForThisScope sameCore;
    AppDatabase database(path);
    sqlite3 *raw = openRaw(path);
    QCoro::waitFor(readWithNames(database));
    double app = 0;
    double reference = 0;
    double freshMemory = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        std::optional<QList<WeighingWithNames>> read = QCoro::waitFor(readWithNames(database));
        const double once = millisecondsSince(start);
        const qsizetype readCount = read->size();
        read.reset();
        start = Clock::now();
        const size_t rawRead = rawStepLoop(raw, joinSql);
        reference += millisecondsSince(start);
        app += once;
        state.SetIterationTime(once / 1000);
        if (readCount != state.range(0) || rawRead != size_t(state.range(0))) {
            state.SkipWithError("wrong row count");
        }
        freshMemory += freshMemoryMs(size_t(readCount) * sizeof(WeighingWithNames));
    }
    sqlite3_close(raw);
    const double iterations = double(state.iterations());
    state.counters["app_ms"] = app / iterations;
    state.counters["raw_ms"] = reference / iterations;
    state.counters["ratio"] = app / reference;
    state.counters["fresh_memory_ms"] = freshMemory / iterations;
}
// Five runs and their median: on this kind of virtual machine the host can stall one run's first
// touch of the list's memory by half a second while the raw loop, which allocates nothing, runs on.
BENCHMARK(ReadAllWeighingsWithNames)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->Repetitions(5);

void PendingListFromCallToSuccess(benchmark::State &state)
{
    const QString path = historyFile(1000000, 1000);
    const OneCoreForThisScope sameCore;
    auto database = std::make_shared<AppDatabase>(path);
    auto repository = std::make_shared<WeighingRepository>(std::make_shared<WeighingLocalDataSource>(database));
    QCoro::waitFor(database->open());
    sqlite3 *raw = openRaw(path);
    double reference = 0;
    qsizetype listed = 0;
    for (auto _ : state) {
        GetPendingWeighingsCubit cubit(std::make_shared<GetPendingWeighingsUseCase>(repository));
        const auto start = Clock::now();
        cubit.call();
        QTest::qWaitFor([&] { return cubit.is<GetPendingWeighingsSuccess>() || cubit.is<GetPendingWeighingsFailure>(); }, 60000);
        state.SetIterationTime(millisecondsSince(start) / 1000);
        listed = cubit.is<GetPendingWeighingsSuccess>() ? cubit.as<GetPendingWeighingsSuccess>()->weighings.size() : -1;
        const auto rawStart = Clock::now();
        rawStepLoop(raw, std::string(joinSql) + " WHERE w.status = 'in_progress' AND w.weight1 IS NOT NULL ORDER BY w.id");
        reference += millisecondsSince(rawStart);
    }
    sqlite3_close(raw);
    if (listed != 1000) {
        state.SkipWithError("the pending list does not hold the 1,000 pending weighings");
    }
    state.counters["raw_ms"] = reference / double(state.iterations());
}
BENCHMARK(PendingListFromCallToSuccess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

QCoro::Task<> saveAndComplete(WeighingRepository &repository, double &createMs, double &completeMs, int round)
{
    WeighingEntity weighing;
    weighing.weighingCode = QStringLiteral("BENCH-%1").arg(round);
    weighing.weight1 = 1250.5;
    weighing.weighingDate1 = QDateTime::currentDateTime();
    auto start = Clock::now();
    const Result<qint64> id = co_await repository.createWeighing(weighing);
    createMs += millisecondsSince(start);
    weighing.id = id.value();
    weighing.weight2 = 410.5;
    weighing.netWeight = 840.0;
    weighing.status = WeighingStatus::completed;
    start = Clock::now();
    const Result<Unit> done = co_await repository.completeWeighing(weighing);
    completeMs += millisecondsSince(start);
    (void)done.value();
}

// Arg 0: the copy is on the disk, each commit waits for its flush (fsync), as at a station.
// Arg 1: the copy is in memory (/dev/shm), where a flush costs nothing: what remains is the
// database's own work, which the disk's flush time then adds to.
void SaveAndCompleteAtAMillionRows(benchmark::State &state)
{
    const QString original = historyFile(1000000, 1000);
    const bool inMemory = state.range(0) == 1;
    if (inMemory && !QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    static QTemporaryDir memoryDirectory(QStringLiteral("/dev/shm/tarvelo-bench-XXXXXX"));
    const QString path = (inMemory ? QDir(memoryDirectory.path()).filePath(QStringLiteral("writes.db"))
                                   : BenchDirectory::filePath(QStringLiteral("writes.db")));
    QFile::remove(path);
    QFile::copy(original, path);
    auto database = std::make_shared<AppDatabase>(path);
    WeighingRepository repository(std::make_shared<WeighingLocalDataSource>(database));
    QCoro::waitFor(database->open());
    sqlite3 *raw = openRaw(path);
    double createMs = 0;
    double completeMs = 0;
    double rawMs = 0;
    int round = 0;
    for (auto _ : state) {
        QCoro::waitFor(saveAndComplete(repository, createMs, completeMs, round));
        const auto start = Clock::now();
        const std::string code = "RAW-" + std::to_string(round);
        sqlite3_exec(raw, ("INSERT INTO weighings (weighing_code, weight1, status) VALUES ('" + code + "', 1250.5, 'in_progress')").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_exec(raw, ("UPDATE weighings SET weight2 = 410.5, status = 'completed' WHERE weighing_code = '" + code + "'").c_str(),
                     nullptr, nullptr, nullptr);
        rawMs += millisecondsSince(start);
        ++round;
    }
    sqlite3_close(raw);
    QFile::remove(path);
    state.counters["create_ms"] = createMs / round;
    state.counters["complete_ms"] = completeMs / round;
    state.counters["raw_insert_and_update_ms"] = rawMs / round;
}
BENCHMARK(SaveAndCompleteAtAMillionRows)->Arg(0)->Arg(1)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
