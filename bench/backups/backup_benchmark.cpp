// A backup of a history of 1,000,000 weighings as the "Autres" tab takes it (BackupService: the
// online copy in steps on the database worker, PRAGMA integrity_check on another thread, the
// rename), measured from the call to the result while the main thread's event loop runs. Beside
// it, in the same run: reading the file's bytes, SQLite's own backup in one step (what the
// sqlite3 shell's ".backup" does) and the integrity check alone. Counters: the longest the main
// thread's 5 ms timer waited (the window's responsiveness) and the longest a small database read
// waited behind the copy.
// The history goes to the benchmarks' folder (BenchDirectory) and is reused.
#include "bench_directory.h"
#include "history_generator.h"

#include "core/database/app_database.h"
#include "core/utils/clock.h"
#include "features/backups/data/services/backup_file_check.h"
#include "features/backups/data/services/backup_service.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int weighingCount = 1000000;

QString historyFile()
{
    const QString path = BenchDirectory::filePath(QStringLiteral("history-%1.db").arg(weighingCount));
    if (!QFileInfo::exists(path)) {
        HistoryGenerator::fill(path, weighingCount);
    }
    return path;
}

// The database as the application has it: opened once (indexes made) before any measure.
std::shared_ptr<AppDatabase> openedDatabase()
{
    static std::shared_ptr<AppDatabase> database = [] {
        auto opened = std::make_shared<AppDatabase>(historyFile());
        QCoro::waitFor(opened->open());
        return opened;
    }();
    return database;
}

// A clock a second further at each reading, so that every backup gets a name of its own.
class AdvancingClock : public Clock {
public:
    QDateTime now() const override { return _start.addSecs(++_readings); }

private:
    QDateTime _start = QDateTime::currentDateTime();
    mutable qint64 _readings = 0;
};

void BM_BackupThroughTheApplication(benchmark::State &state)
{
    auto database = openedDatabase();
    BackupService service(database, std::make_shared<AdvancingClock>());
    double longestTimerGap = 0;
    double longestRead = 0;
    double slowestBackup = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestTimerGap = std::max(longestTimerGap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        // A small read every 20 ms, as a screen would ask while the copy runs.
        QTimer reader;
        reader.setInterval(20);
        bool readPending = false;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            if (readPending) {
                return;
            }
            readPending = true;
            [](std::shared_ptr<AppDatabase> db, double &longest, bool &pending) -> QCoro::Task<> {
                QElapsedTimer waited;
                waited.start();
                co_await db->getCompanySettings();
                longest = std::max(longest, double(waited.nsecsElapsed()) / 1e6);
                pending = false;
            }(database, longestRead, readPending);
        });
        const auto start = std::chrono::steady_clock::now();
        sinceTick.start();
        ticker.start();
        reader.start();
        const BackupEntry backup = QCoro::waitFor(service.takeBackup());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticker.stop();
        reader.stop();
        state.SetIterationTime(seconds);
        slowestBackup = std::max(slowestBackup, seconds * 1000);
        QFile::remove(backup.filePath);
    }
    state.counters["slowest_backup_ms"] = slowestBackup;
    state.counters["longest_ui_timer_gap_ms"] = longestTimerGap;
    state.counters["longest_read_wait_ms"] = longestRead;
    state.counters["file_MB"] = double(QFileInfo(historyFile()).size()) / 1e6;
}
BENCHMARK(BM_BackupThroughTheApplication)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The copy alone, as the application takes it (steps on the database worker, no flush), to tell
// its share of a backup from the check's.
void BM_CopyThroughTheWorker(benchmark::State &state)
{
    auto database = openedDatabase();
    const QString target = BenchDirectory::filePath(QStringLiteral("worker-copy.db"));
    for (auto _ : state) {
        QFile::remove(target);
        QFuture<void> copied = database->backupTo(target);
        copied.waitForFinished();
    }
    QFile::remove(target);
}
BENCHMARK(BM_CopyThroughTheWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReferenceReadFileBytes(benchmark::State &state)
{
    QByteArray buffer(1 << 20, '\0');
    for (auto _ : state) {
        QFile file(historyFile());
        file.open(QIODevice::ReadOnly);
        qint64 total = 0;
        while (const qint64 read = file.read(buffer.data(), buffer.size())) {
            if (read < 0) {
                break;
            }
            total += read;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReferenceReadFileBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// What "sqlite3 file '.backup copy'" does: one step over a connection of its own.
void BM_ReferenceSqliteOneStepBackup(benchmark::State &state)
{
    const QString target = BenchDirectory::filePath(QStringLiteral("reference-copy.db"));
    for (auto _ : state) {
        QFile::remove(target);
        sqlite3 *source = nullptr;
        sqlite3 *copy = nullptr;
        sqlite3_open_v2(QFile::encodeName(historyFile()).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_open(QFile::encodeName(target).constData(), &copy);
        sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source, "main");
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        sqlite3_close(copy);
        sqlite3_close(source);
    }
    QFile::remove(target);
}
BENCHMARK(BM_ReferenceSqliteOneStepBackup)->Unit(benchmark::kMillisecond)->Iterations(3);

// The application's check (its pieces side by side) and, as reference, SQLite's integrity_check on
// one connection, both through a memory map.
void BM_IntegrityCheckInPieces(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(BackupFileCheck::integrityProblem(historyFile()));
    }
}
BENCHMARK(BM_IntegrityCheckInPieces)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ReferenceIntegrityCheckOneConnection(benchmark::State &state)
{
    for (auto _ : state) {
        sqlite3 *database = nullptr;
        sqlite3_open_v2(QFile::encodeName(historyFile()).constData(), &database, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(database, "PRAGMA mmap_size = 2147483648", nullptr, nullptr, nullptr);
        sqlite3_exec(database, "PRAGMA integrity_check", nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }
}
BENCHMARK(BM_ReferenceIntegrityCheckOneConnection)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
