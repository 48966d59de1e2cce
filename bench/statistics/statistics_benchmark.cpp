// The statistics page's figures at a station's history: loadStatistics from the call to the
// published success (the figures come from the totals the triggers keep), and that with the
// dashboard painted, each beside a plain sqlite3
// step loop over every column of every row of the weighings table in the same run; and, for
// scale, the definition over the list of every weighing. The generated files (with their journal)
// stay in the benchmarks' folder (BenchDirectory) and are reused by later runs.
#include "benchmark_main.h"
#include "bench_directory.h"
#include "history_generator.h"
#include "raw_step_loop.h"
#include "one_core_for_this_scope.h"

#include "core/database/app_database.h"
#include "features/statistics/presentation/statistics_screen.h"
#include "features/statistics/presentation/cubits/statistics_cubit.h"
#include "features/weighings/data/datasources/weighing_local_data_source.h"
#include "features/weighings/data/repositories/weighing_repository.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

namespace {

using Stopwatch = std::chrono::steady_clock;

double millisecondsSince(Stopwatch::time_point start)
{
    return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

// A station's file: the history with its journal (one event per weighing). A file left by an
// older Tarvelo is upgraded when the chain opens it, before any timing.
QString historyFile(int weighings)
{
    const QString path = BenchDirectory::filePath(QStringLiteral("statistics-history-%1.db").arg(weighings));
    if (!QFile::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        QFile::remove(part);
        HistoryGenerator::fill(part, weighings);
        HistoryGenerator::journal(part, 1);
        QFile::rename(part, path);
    }
    return path;
}

struct Chain {
    explicit Chain(const QString &path)
        : database(std::make_shared<AppDatabase>(path)),
          repository(std::make_shared<WeighingRepository>(std::make_shared<WeighingLocalDataSource>(database))),
          useCase(std::make_shared<GetStatisticsUseCase>(repository, std::make_shared<SystemClock>()))
    {
        QCoro::waitFor(database->open()); // upgrades an older file and creates its indexes before the timing
    }

    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<WeighingRepository> repository;
    std::shared_ptr<GetStatisticsUseCase> useCase;
};

// Runs the event loop until the holder publishes its result: no polling, so the time stops when
// the success is published.
bool loadOnce(StatisticsCubit &cubit)
{
    QEventLoop loop;
    const auto finished = [&] { return cubit.is<StatisticsSuccess>() || cubit.is<StatisticsFailure>(); };
    QObject::connect(&cubit, &CubitBase::stateChanged, &loop, [&] {
        if (finished()) {
            loop.quit();
        }
    });
    cubit.loadStatistics();
    if (!finished()) {
        loop.exec();
    }
    return cubit.is<StatisticsSuccess>();
}

// Times `action` (true when it gave what it should) at each iteration, beside a raw scan of every
// weighing of the same file, and reports both. The benchmarks run a fixed number of iterations:
// the scan (about a second at 1M) would make a minimum time of the figures alone last minutes.
template<typename Action>
void timeBesideRawScan(benchmark::State &state, const QString &path, int weighings, Action action)
{
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    action();
    rawStepLoop(raw, "SELECT * FROM weighings");
    double app = 0;
    double reference = 0;
    for (auto _ : state) {
        auto start = Stopwatch::now();
        const bool done = action();
        const double once = millisecondsSince(start);
        start = Stopwatch::now();
        const size_t scanned = rawStepLoop(raw, "SELECT * FROM weighings");
        reference += millisecondsSince(start);
        app += once;
        state.SetIterationTime(once / 1000);
        if (!done || scanned != size_t(weighings)) {
            state.SkipWithError("no success, or a wrong row count");
        }
    }
    sqlite3_close(raw);
    state.counters["app_ms"] = app / double(state.iterations());
    state.counters["raw_scan_ms"] = reference / double(state.iterations());
    state.counters["ratio"] = app / reference;
}

void LoadStatisticsFromCallToSuccess(benchmark::State &state)
{
    const int weighings = int(state.range(0));
    const QString path = historyFile(weighings);
    const OneCoreForThisScope sameCore;
    Chain chain(path);
    StatisticsCubit cubit(chain.useCase);
    timeBesideRawScan(state, path, weighings, [&cubit] { return loadOnce(cubit); });
    state.counters["completed"] = double(cubit.as<StatisticsSuccess>()->statistics.completedCount);
}
BENCHMARK(LoadStatisticsFromCallToSuccess)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// What the user sees: the statistics page shown, its figures loaded and the dashboard they make
// painted (grabbed whole, the trend chart included), beside the same raw scan.
void LoadAndPaintTheDashboard(benchmark::State &state)
{
    const int weighings = int(state.range(0));
    const QString path = historyFile(weighings);
    const OneCoreForThisScope sameCore;
    Chain chain(path);
    auto cubit = std::make_shared<StatisticsCubit>(chain.useCase);
    StatisticsScreen screen(cubit, new QWidget, [] {});
    screen.resize(1280, 900);
    screen.show();
    timeBesideRawScan(state, path, weighings, [&] { return loadOnce(*cubit) && !screen.grab().isNull(); });
}
BENCHMARK(LoadAndPaintTheDashboard)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// What the figures would cost read as the list of every weighing and added up in memory.
void DefinitionOverEveryWeighing(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)));
    const OneCoreForThisScope sameCore;
    Chain chain(path);
    for (auto _ : state) {
        const QList<WeighingEntity> all = QCoro::waitFor(chain.repository->getAllWeighings()).value();
        benchmark::DoNotOptimize(GetStatisticsUseCase::_calculateStatistics(all, QDateTime::currentDateTime()));
    }
}
BENCHMARK(DefinitionOverEveryWeighing)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The dashboard is painted too.
    return runBenchmarksIn<QApplication>(argc, argv, BenchmarkDisplay::offscreenByDefault);
}
