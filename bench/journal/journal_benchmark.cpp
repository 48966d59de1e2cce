// The weighing journal's costs, each beside a reference measured in the same run:
// - the replay of a journal of 1,000,000 weighings (one opening event each, then a second event
//   for every one), on one core, beside a raw sqlite3 scan of the same columns and a raw SHA-256
//   of the same bytes; and the longest stand-still of the event loop while the application
//   verifies the file on its worker;
// - saving and completing a weighing with its journal event, beside the same writes without it.
// Files are made once and kept in the benchmarks' folder (BenchDirectory).
#include "bench_directory.h"
#include "history_generator.h"
#include "one_core_for_this_scope.h"
#include "raw_step_loop.h"

#include "core/database/app_database.h"
#include "core/database/journal/sha256.h"
#include "core/database/journal/weighing_journal.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/sqlite_transaction.h"
#include "core/database/sqlite/table_mapper.h"
#include "features/integrity/data/database_journal_verifier.h"
#include "features/integrity/data/weighing_journal_verifier.h"
#include "features/integrity/presentation/integrity_cubit.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A generated history of `weighings`, journaled as an upgrade journals it, with `eventsPerWeighing`
// events each (the second round of events re-states each row, as a completion would).
QString journaledHistory(int weighings, int eventsPerWeighing)
{
    const QString path = BenchDirectory::filePath(QStringLiteral("journaled-%1-%2.db").arg(weighings).arg(eventsPerWeighing));
    if (QFile::exists(path)) {
        return path;
    }
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    HistoryGenerator::fill(partial, weighings);
    HistoryGenerator::journal(partial, eventsPerWeighing);
    QFile::rename(partial, path);
    return path;
}

void VerifyJournal(benchmark::State &state)
{
    const QString path = journaledHistory(1000000, int(state.range(0)));
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    double verifyMs = 0;
    double scanMs = 0;
    double shaMs = 0;
    bool intact = true;
    for (auto _ : state) {
        const OneCoreForThisScope oneCore;
        auto start = Clock::now();
        const JournalVerification verification = WeighingJournalVerifier::verifyFile(path);
        verifyMs += millisecondsSince(start);
        intact = intact && verification.intact() && verification.weighingCount == 1000000;

        start = Clock::now();
        rawStepLoop(raw, "SELECT id, weighing_id, kind, weight, source, frame, reason, user_id, recorded_at, row_state, digest "
                         "FROM weighing_journal ORDER BY id");
        rawStepLoop(raw, "SELECT * FROM weighings ORDER BY id");
        scanMs += millisecondsSince(start);

        sqlite3_stmt *rows = nullptr;
        sqlite3_prepare_v2(raw, "SELECT row_state, digest FROM weighing_journal ORDER BY id", -1, &rows, nullptr);
        start = Clock::now();
        size_t hashed = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const std::string_view row(reinterpret_cast<const char *>(sqlite3_column_text(rows, 0)), size_t(sqlite3_column_bytes(rows, 0)));
            const std::string_view previous(reinterpret_cast<const char *>(sqlite3_column_text(rows, 1)), 64);
            hashed += Sha256::hex({previous, row}).size();
        }
        shaMs += millisecondsSince(start);
        sqlite3_finalize(rows);
        benchmark::DoNotOptimize(hashed);
    }
    sqlite3_close(raw);
    if (!intact) {
        state.SkipWithError("the generated journal does not verify clean");
    }
    state.counters["verify_s"] = verifyMs / 1000 / double(state.iterations());
    state.counters["raw_scan_s"] = scanMs / 1000 / double(state.iterations());
    state.counters["raw_scan_and_sha_s"] = (scanMs + shaMs) / 1000 / double(state.iterations());
}
BENCHMARK(VerifyJournal)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kSecond);

// The application's verification at start: the longest wait of a 1 ms timer of the window's
// thread while the worker replays the journal.
void EventLoopDuringVerification(benchmark::State &state)
{
    const QString path = journaledHistory(1000000, 1);
    auto database = std::make_shared<AppDatabase>(path);
    QCoro::waitFor(database->open());
    double longestGapMs = 0;
    double totalMs = 0;
    for (auto _ : state) {
        IntegrityCubit integrity(std::make_shared<DatabaseJournalVerifier>(database));
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGapMs = std::max(longestGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticker.start(1);
        const auto start = Clock::now();
        integrity.verify();
        QTest::qWaitFor([&] { return !integrity.is<IntegrityChecking>(); }, 120000);
        totalMs += millisecondsSince(start);
    }
    state.counters["verification_s"] = totalMs / 1000 / double(state.iterations());
    state.counters["longest_event_loop_gap_ms"] = longestGapMs;
}
BENCHMARK(EventLoopDuringVerification)->Iterations(2)->Unit(benchmark::kSecond);

// One weighing saved (insert) and completed (update) in a transaction each, with and without its
// journal event, alternately on the same file of a million journaled weighings.
void SaveWithAndWithoutJournal(benchmark::State &state)
{
    const QString path = BenchDirectory::filePath(QStringLiteral("writes.db"));
    QFile::remove(path);
    QFile::copy(journaledHistory(1000000, 1), path);
    SqliteConnection connection;
    connection.open(path);
    double withMs = 0;
    double withoutMs = 0;
    double journalMs = 0;
    int round = 0;
    const OneCoreForThisScope oneCore;
    for (auto _ : state) {
        for (const bool journaled : {true, false}) {
            WeighingsCompanion weighing{.weighingCode = QStringLiteral("BENCH-%1-%2").arg(round).arg(journaled),
                                        .weighingDate1 = std::optional(QDateTime::currentDateTime()),
                                        .weight1 = std::optional(1250.5)};
            const auto start = Clock::now();
            double appendMs = 0;
            {
                SqliteTransaction transaction(connection);
                const qint64 id = TableMapper<WeighingsTable>::insert(connection, weighing);
                if (journaled) {
                    const auto appendStart = Clock::now();
                    WeighingJournal::append(connection, id, {WeighingJournalNote::firstWeight, 1250.5, WeighingJournalNote::scale,
                                                             QStringLiteral("ST,GS,+001250.5kg")}, 1765440000);
                    appendMs += millisecondsSince(appendStart);
                }
                transaction.commit();
                WeighingsCompanion completion{.id = id, .weight2 = std::optional(410.5), .netWeight = std::optional(840.0),
                                              .status = QStringLiteral("completed")};
                SqliteTransaction second(connection);
                TableMapper<WeighingsTable>::updateById(connection, id, completion, " AND \"status\" NOT IN ('completed', 'cancelled')");
                if (journaled) {
                    const auto appendStart = Clock::now();
                    WeighingJournal::append(connection, id, {WeighingJournalNote::secondWeight, 410.5, WeighingJournalNote::scale,
                                                             QStringLiteral("ST,GS,+000410.5kg")}, 1765440000);
                    appendMs += millisecondsSince(appendStart);
                }
                second.commit();
            }
            (journaled ? withMs : withoutMs) += millisecondsSince(start);
            journalMs += appendMs;
        }
        ++round;
    }
    state.counters["save_and_complete_with_journal_ms"] = withMs / round;
    state.counters["save_and_complete_without_journal_ms"] = withoutMs / round;
    state.counters["journal_appends_ms"] = journalMs / round;
}
BENCHMARK(SaveWithAndWithoutJournal)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
