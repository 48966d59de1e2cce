// The home page's load, from the call of loadHomeData to the published success, on realistic
// histories of 100,000 and 1,000,000 weighings (3 years, 7% still in progress), against a raw
// sqlite3 full scan of the weighings table in the same run; and, for comparison, the summary
// drawn in memory from every weighing (the reading the page avoids). The time zone is pinned as
// in the launcher (qt_benchmark_main).
// Files go to the benchmarks' folder (BenchDirectory) and are reused while they were made today
// (the history ends at the moment it is made).
#include "bench_directory.h"
#include "history_generator.h"
#include "raw_step_loop.h"
#include "one_core_for_this_scope.h"

#include "core/database/app_database.h"
#include "features/company_settings/data/datasources/company_settings_local_data_source.h"
#include "features/company_settings/data/repositories/company_settings_repository.h"
#include "features/home/domain/entities/day_summary.h"
#include "features/home/presentation/cubit/home_cubit.h"
#include "features/weighings/data/datasources/weighing_local_data_source.h"
#include "features/weighings/data/repositories/weighing_repository.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

namespace {

using Steady = std::chrono::steady_clock;

double millisecondsSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

bool madeToday(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() && file.lastModified().date() == QDate::currentDate();
}

// A generated history; with `pending` > 0, a copy in which only the first `pending` weighings in
// progress stay so (a station's usual backlog), the others completed.
QString historyFile(int weighings, int pending)
{
    const QString base = BenchDirectory::filePath(QStringLiteral("home-history-%1.db").arg(weighings));
    if (!madeToday(base)) {
        QFile::remove(base);
        HistoryGenerator::fill(base, weighings);
    }
    if (pending <= 0) {
        return base;
    }
    const QString trimmed = BenchDirectory::filePath(QStringLiteral("home-history-%1-pending-%2.db").arg(weighings).arg(pending));
    if (!madeToday(trimmed)) {
        QFile::remove(trimmed);
        QFile::copy(base, trimmed);
        sqlite3 *raw = nullptr;
        sqlite3_open(trimmed.toUtf8().constData(), &raw);
        const std::string sql = "UPDATE weighings SET status = 'completed' WHERE status = 'in_progress' AND id NOT IN "
                                "(SELECT id FROM weighings WHERE status = 'in_progress' ORDER BY id LIMIT "
                                + std::to_string(pending) + ")";
        sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    return trimmed;
}

struct Chain {
    explicit Chain(const QString &path)
        : database(std::make_shared<AppDatabase>(path)),
          weighings(std::make_shared<WeighingRepository>(std::make_shared<WeighingLocalDataSource>(database))),
          getCompanySettings(std::make_shared<GetCompanySettingsUseCase>(
              std::make_shared<CompanySettingsRepository>(std::make_shared<CompanySettingsLocalDataSource>(database))))
    {
        QCoro::waitFor(database->open());
    }

    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<WeighingRepository> weighings;
    std::shared_ptr<GetCompanySettingsUseCase> getCompanySettings;
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
};

void HomeLoadFromCallToSuccess(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)), int(state.range(1)));
    const OneCoreForThisScope sameCore;
    Chain chain(path);
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    rawStepLoop(raw, "SELECT * FROM weighings");
    double app = 0;
    double reference = 0;
    qsizetype pending = 0;
    int today = 0;
    for (auto _ : state) {
        HomeCubit cubit(chain.weighings, chain.getCompanySettings, chain.clock);
        const auto start = Steady::now();
        cubit.loadHomeData();
        QTest::qWaitFor([&] { return cubit.is<HomeSuccess>() || cubit.is<HomeFailure>(); }, 60000);
        const double once = millisecondsSince(start);
        state.SetIterationTime(once / 1000);
        app += once;
        if (!cubit.is<HomeSuccess>()) {
            state.SkipWithError("the home data did not load");
            break;
        }
        pending = cubit.as<HomeSuccess>()->pendingCount;
        today = cubit.as<HomeSuccess>()->todayCount;
        const auto rawStart = Steady::now();
        if (rawStepLoop(raw, "SELECT * FROM weighings") != size_t(state.range(0))) {
            state.SkipWithError("wrong row count");
        }
        reference += millisecondsSince(rawStart);
    }
    sqlite3_close(raw);
    state.counters["app_ms"] = app / double(state.iterations());
    state.counters["raw_scan_ms"] = reference / double(state.iterations());
    state.counters["pending"] = double(pending);
    state.counters["today"] = today;
}
// Second argument: 0 keeps the generated backlog (7% of the history in progress, 70,000 at a
// million), 1000 keeps the first 1,000 in progress.
BENCHMARK(HomeLoadFromCallToSuccess)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1000})
    ->Args({1000000, 1000})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

QCoro::Task<DaySummary> summaryOfEveryWeighing(WeighingRepository &repository, QDateTime now)
{
    const Result<QList<WeighingEntity>> all = co_await repository.getAllWeighings();
    co_return DaySummaryRules::summarise(all.value(), now);
}

// What a load would cost if it read every weighing and applied the rules in memory.
void SummaryOfEveryWeighingInMemory(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)), 0);
    const OneCoreForThisScope sameCore;
    Chain chain(path);
    for (auto _ : state) {
        const auto start = Steady::now();
        const DaySummary summary = QCoro::waitFor(summaryOfEveryWeighing(*chain.weighings, QDateTime::currentDateTime()));
        state.SetIterationTime(millisecondsSince(start) / 1000);
        benchmark::DoNotOptimize(summary.todayCount);
    }
}
BENCHMARK(SummaryOfEveryWeighingInMemory)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
