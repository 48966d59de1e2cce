// The PDF export of a long list, through the service as the weighings tab calls it (built on a
// worker thread, written in the documents folder), against two references measured in the same
// run: building the same rows' texts alone, and writing the PDF of an empty list. Each run
// reports its pages and the peak memory of the process while it ran.
#include "benchmark_main.h"
#include "core/platform/documents_directory.h"
#include "core/platform/file_opener.h"
#include "core/utils/clock.h"
#include "features/statistics/data/services/weighings_export_service.h"
#include "features/statistics/data/services/weighings_export_texts.h"
#include "features/statistics/data/services/weighings_pdf_document.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace {

class BenchDocuments : public IDocumentsDirectory {
public:
    QString path() const override { return _dir.path(); }

private:
    QTemporaryDir _dir;
};

class NoOpener : public IFileOpener {
public:
    QCoro::Task<bool> open(QString) override { co_return true; }
};

const QDateTime moment(QDate(2025, 1, 15), QTime(14, 30));

// A station's history: a few thousand producers, a few dozen products, most weighings completed.
QList<WeighingEntity> history(int count)
{
    QRandomGenerator random(20251216);
    QList<WeighingEntity> weighings;
    weighings.reserve(count);
    for (int i = 0; i < count; ++i) {
        WeighingEntity weighing;
        const QDateTime first = moment.addSecs(-qint64(i) * 900);
        weighing.weighingCode = first.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-%1").arg(i % 60 + 1, 4, 10, QLatin1Char('0'));
        weighing.weighingDate1 = first;
        weighing.weight1 = 800 + random.bounded(20000) / 10.0;
        const int kind = int(random.bounded(100));
        weighing.status = kind < 90 ? WeighingStatus::completed : kind < 97 ? WeighingStatus::inProgress : WeighingStatus::cancelled;
        if (weighing.status == WeighingStatus::completed) {
            weighing.weighingDate2 = first.addSecs(1200);
            weighing.weight2 = 300 + random.bounded(4000) / 10.0;
            weighing.netWeight = *weighing.weight1 - *weighing.weight2;
        }
        weighing.farmerName = QStringLiteral("Producteur %1 Ouedraogo").arg(random.bounded(3000));
        weighing.productName = QStringLiteral("Produit %1").arg(random.bounded(36));
        weighings << weighing;
    }
    return weighings;
}

const QList<WeighingEntity> &historyOf(int count)
{
    static std::map<int, QList<WeighingEntity>> made;
    auto found = made.find(count);
    if (found == made.end()) {
        found = made.emplace(count, history(count)).first;
    }
    return found->second;
}

long statusKibibytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stol(line.substr(std::string(field).size()));
        }
    }
    return -1;
}

// CPU time of the whole process (the worker thread included), in milliseconds: on a loaded
// machine the wall time says more about the neighbours than about the export.
double processCpuMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The peak resident memory restarts from the current one.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

int pagesOf(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    pdfinfo.waitForFinished();
    const QString out = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? -1 : out.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

void reportMemory(benchmark::State &state, long residentBefore)
{
    state.counters["peak_MiB"] = double(statusKibibytes("VmHWM:")) / 1024.0;
    state.counters["added_MiB"] = double(statusKibibytes("VmHWM:") - residentBefore) / 1024.0;
}

// The export as the tab runs it: service, worker thread, file in the documents folder.
void BM_PdfExportThroughService(benchmark::State &state)
{
    const QList<WeighingEntity> &weighings = historyOf(int(state.range(0)));
    auto documents = std::make_shared<BenchDocuments>();
    class FixedMoment : public Clock {
    public:
        QDateTime now() const override { return moment; }
    };
    WeighingsExportService service(documents, std::make_shared<NoOpener>(), std::make_shared<FixedMoment>());
    const long before = statusKibibytes("VmRSS:");
    resetPeak();
    const double cpuBefore = processCpuMilliseconds();
    for (auto _ : state) {
        const std::optional<QString> failure = QCoro::waitFor(service.exportToPdf({}, weighings)).failure;
        if (failure) {
            state.SkipWithError(failure->toStdString().c_str());
            return;
        }
    }
    state.counters["process_cpu_ms"] = (processCpuMilliseconds() - cpuBefore) / double(state.iterations());
    reportMemory(state, before);
    const QString path = documents->path() + QStringLiteral("/pesees_2025-01-15_14-30.pdf");
    state.counters["pages"] = pagesOf(path);
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.counters["expected_pages"] = WeighingsPdfDocument({}, weighings, moment).pageCount();
}

// Reference: the same rows' texts, built and dropped.
void BM_RowTextsAlone(benchmark::State &state)
{
    const QList<WeighingEntity> &weighings = historyOf(int(state.range(0)));
    for (auto _ : state) {
        qsizetype characters = 0;
        for (const WeighingEntity &weighing : weighings) {
            for (const QString &text : WeighingsExportTexts::tableRow(weighing)) {
                characters += text.size();
            }
        }
        benchmark::DoNotOptimize(characters);
    }
}

// Part of the export: laying the pages out (measuring every cell), without painting.
void BM_PdfLayoutAlone(benchmark::State &state)
{
    const QList<WeighingEntity> &weighings = historyOf(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(WeighingsPdfDocument({}, weighings, moment).pageCount());
    }
}

// Reference: the PDF of an empty list, through the same service.
void BM_EmptyPdfThroughService(benchmark::State &state)
{
    auto documents = std::make_shared<BenchDocuments>();
    WeighingsExportService service(documents, std::make_shared<NoOpener>(), std::make_shared<SystemClock>());
    for (auto _ : state) {
        const std::optional<QString> failure = QCoro::waitFor(service.exportToPdf({}, {})).failure;
        benchmark::DoNotOptimize(failure);
    }
}

BENCHMARK(BM_EmptyPdfThroughService)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowTextsAlone)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfLayoutAlone)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PdfExportThroughService)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PdfExportThroughService)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // Fonts and the PDF writer need a GUI application.
    return runBenchmarksIn<QGuiApplication>(argc, argv, BenchmarkDisplay::offscreenByDefault);
}
