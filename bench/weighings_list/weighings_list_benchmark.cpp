// The weighings list on long histories (HistoryGenerator): the first success of loadWeighings on a
// freshly opened file, a change of filter (a month, a producer, a status), the tab shown and
// scrolled from top to bottom, and the resident memory of the process (VmRSS, VmHWM), beside a raw
// sqlite3 step loop over every row of the same file, in the same run.
//
// Histories are made in the benchmarks' folder (BenchDirectory) at first use and reused later.
#include "benchmark_main.h"
#include "bench_directory.h"
#include "history_generator.h"

#include "core/common/app_theme.h"
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "core/utils/clock.h"
#include "features/statistics/domain/services/i_weighings_exporter.h"
#include "features/statistics/presentation/weighings_list_tab.h"
#include "features/statistics/presentation/widgets/weighings_list_model.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Kilobytes of a "Vm..." line of /proc/self/status.
double statusKilobytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1));
        }
    }
    return 0;
}

// A history of that many weighings, made once, opened once by AppDatabase (which adds its indexes).
QString historyFile(int weighings)
{
    const QString path = BenchDirectory::filePath(QStringLiteral("weighings-list-%1.db").arg(weighings));
    if (!QFile::exists(path)) {
        HistoryGenerator::fill(path + QStringLiteral(".part"), weighings);
        QFile::rename(path + QStringLiteral(".part"), path);
    }
    AppDatabase database(path);
    if (QCoro::waitFor(database.open())) {
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    return path;
}

// The application's wiring over one file, as the statistics page gets it.
void wireOn(const QString &path)
{
    sl.reset();
    sl.registerInstance<AppDatabase>(std::make_shared<AppDatabase>(path));
    sl.registerSingle<Clock>([] { return std::make_shared<SystemClock>(); });
    wiring::_initWeighingsFeature();
    wiring::_initStatisticsFeature();
}

template<typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 120000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

const WeighingsListSuccess *successOf(const WeighingsListCubit &cubit)
{
    return cubit.as<WeighingsListSuccess>();
}

void loadAndWait(WeighingsListCubit &cubit)
{
    cubit.loadWeighings();
    waitUntil([&] { return successOf(cubit) != nullptr; });
}

void applyAndWait(WeighingsListCubit &cubit, const WeighingsFilter &filter)
{
    cubit.applyFilter(filter);
    waitUntil([&] { return successOf(cubit) && successOf(cubit)->filter == filter; });
}

// The reference: every row's list columns stepped out of the table by sqlite3 itself.
void BM_RawFullScan(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)));
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT id, status, net_weight, weighing_date1, weighing_date2, farmer_id, product_id FROM weighings",
                           -1, &statement, nullptr);
        qint64 rows = 0;
        double sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            sum += sqlite3_column_double(statement, 2) + double(sqlite3_column_int64(statement, 3));
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = double(rows);
    }
    sqlite3_close(raw);
}

// From loadWeighings on a file not yet opened by this process's AppDatabase to the first success.
void BM_FirstSuccess(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)));
    for (auto _ : state) {
        wireOn(path);
        const auto cubit = sl.get<WeighingsListCubit>();
        const auto start = SteadyClock::now();
        loadAndWait(*cubit);
        state.SetIterationTime(secondsSince(start));
        state.counters["listed"] = double(successOf(*cubit)->listedCount);
        state.counters["producers"] = double(successOf(*cubit)->farmerNames.size());
    }
    sl.reset();
}

enum class FilterKind { month, producer, completed, inProgress, everything };

WeighingsFilter filterOf(FilterKind kind, const WeighingsListSuccess &loaded)
{
    const QDate today = QDate::currentDate();
    switch (kind) {
    case FilterKind::month:
        return WeighingsFilter{QDate(today.year(), today.month(), 1).addMonths(-6), QDate(today.year(), today.month(), 1).addMonths(-5).addDays(-1)};
    case FilterKind::producer: return WeighingsFilter{std::nullopt, std::nullopt, loaded.farmerNames.value(loaded.farmerNames.size() / 2)};
    case FilterKind::completed:
        return WeighingsFilter{std::nullopt, std::nullopt, std::nullopt, std::nullopt, WeighingStatus::completed};
    case FilterKind::inProgress:
        return WeighingsFilter{std::nullopt, std::nullopt, std::nullopt, std::nullopt, WeighingStatus::inProgress};
    case FilterKind::everything: break;
    }
    return WeighingsFilter{};
}

// From applyFilter to the success of that filter, after a load (each time from the empty filter).
void BM_FilterChange(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)));
    wireOn(path);
    const auto cubit = sl.get<WeighingsListCubit>();
    loadAndWait(*cubit);
    const WeighingsFilter filter = filterOf(FilterKind(state.range(1)), *successOf(*cubit));
    for (auto _ : state) {
        applyAndWait(*cubit, WeighingsFilter{});
        const auto start = SteadyClock::now();
        applyAndWait(*cubit, filter);
        state.SetIterationTime(secondsSince(start));
        state.counters["listed"] = double(successOf(*cubit)->listedCount);
    }
    sl.reset();
}

class NoExport : public IWeighingsExporter {
public:
    QCoro::Task<WeighingsExportOutcome> exportToPdf(WeighingsFilter, QList<WeighingEntity>) override { co_return WeighingsExportOutcome(); }
    QCoro::Task<WeighingsExportOutcome> exportToWord(WeighingsFilter, QList<WeighingEntity>) override { co_return WeighingsExportOutcome(); }
    QCoro::Task<WeighingsExportOutcome> exportToCsv(WeighingsFilter, QList<WeighingEntity>) override { co_return WeighingsExportOutcome(); }
    QCoro::Task<bool> openFolderOf(QString) override { co_return false; }
};

// Scrolls the list view to that fraction of its height and waits until the cards shown are read.
void scrollTo(QListView &list, WeighingsListModel &model, double fraction)
{
    QScrollBar *bar = list.verticalScrollBar();
    bar->setValue(int(bar->maximum() * fraction));
    QApplication::processEvents();
    const QModelIndex shown = list.indexAt(QPoint(10, list.viewport()->height() / 2));
    list.viewport()->repaint();
    waitUntil([&] { return shown.isValid() && model.weighingAt(shown.row()) != nullptr; });
}

// The tab opened on the whole history, shown, and scrolled through; the memory of the process
// after it (every earlier benchmark of this run included in the high-water mark).
void BM_TabShownAndScrolled(benchmark::State &state)
{
    const QString path = historyFile(int(state.range(0)));
    for (auto _ : state) {
        wireOn(path);
        const auto start = SteadyClock::now();
        auto tab = std::make_unique<WeighingsListTab>(WeighingsListTab::Services{
            sl.get<WeighingsListCubit>(), std::make_shared<NoExport>(), sl.get<GetFilteredWeighingsUseCase>(), sl.get<Clock>()});
        tab->resize(1200, 800);
        tab->show();
        tab->reload();
        waitUntil([&] { return successOf(*tab->cubit()) && tab->model()->pages(); });
        auto *list = tab->findChild<QListView *>(QStringLiteral("weighingsList"));
        scrollTo(*list, *tab->model(), 0.0);
        const double opened = secondsSince(start);
        for (double fraction : {0.25, 0.5, 0.75, 1.0, 0.1}) {
            scrollTo(*list, *tab->model(), fraction);
        }
        state.SetIterationTime(secondsSince(start));
        state.counters["opened_s"] = opened;
        state.counters["rows"] = double(tab->model()->rowCount());
        state.counters["VmRSS_MB"] = statusKilobytes("VmRSS") / 1024.0;
        state.counters["VmHWM_MB"] = statusKilobytes("VmHWM") / 1024.0;
        tab.reset();
        sl.reset();
    }
}

} // namespace

BENCHMARK(BM_RawFullScan)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSuccess)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterChange)
    ->ArgsProduct({{100000, 1000000},
                   {int(FilterKind::month), int(FilterKind::producer), int(FilterKind::completed), int(FilterKind::inProgress)}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabShownAndScrolled)->Arg(100000)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv, BenchmarkDisplay::offscreenByDefault,
                                         [](QApplication &application) { AppTheme::lightTheme().applyTo(application); });
}
