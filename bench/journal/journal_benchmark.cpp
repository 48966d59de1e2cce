// The weighing journal's costs, each beside a reference measured in the same run:
// - the replay of a journal of 1,000,000 weighings (one opening event each, then a second event
//   for every one), on one core, beside a raw sqlite3 read of the same columns and SHA-256 of the
//   same bytes from memory; and the longest stand-still of the event loop while the application
//   verifies the file on its worker;
// - saving and completing a weighing with its journal event, beside the same writes without it.
// Files are made once and kept in the benchmarks' folder (BenchDirectory).
#include "bench_directory.h"
#include "history_generator.h"
#include "one_core_for_this_scope.h"
#include "raw_step_loop.h"

#include "core/database/app_database.h"
#include "core/database/journal/canonical_text.h"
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

#include <array>
#include <chrono>
#include <string>
#include <vector>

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

// The bytes the replay hashes, event by event: the previous event's stored digest, the event's
// canonical text and its row state, joined by line feeds. Made once, before any timing, so that
// the reference hashes exactly the replay's texts from memory.
struct HashedTexts {
    std::string bytes;
    std::vector<std::array<size_t, 3>> pieces; // previous digest, event text, row state: each piece's end

    explicit HashedTexts(sqlite3 *raw)
    {
        sqlite3_stmt *rows = nullptr;
        sqlite3_prepare_v2(raw, "SELECT id, weighing_id, kind, weight, source, frame, reason, user_id, recorded_at, row_state, digest "
                                "FROM weighing_journal ORDER BY id", -1, &rows, nullptr);
        std::string previous;
        CanonicalText text('e');
        while (sqlite3_step(rows) == SQLITE_ROW) {
            text.restart('e');
            for (int column = 0; column < 9; ++column) {
                switch (sqlite3_column_type(rows, column)) {
                case SQLITE_INTEGER: text.integer(sqlite3_column_int64(rows, column)); break;
                case SQLITE_FLOAT: text.real(sqlite3_column_double(rows, column)); break;
                case SQLITE_NULL: text.null(); break;
                case SQLITE_BLOB: text.blob(columnBytes(rows, column)); break;
                default: text.text(columnBytes(rows, column)); break;
                }
            }
            bytes += previous;
            const size_t previousEnd = bytes.size();
            bytes += '\n';
            bytes += text.str();
            const size_t textEnd = bytes.size();
            bytes += '\n';
            bytes += columnBytes(rows, 9);
            pieces.push_back({previousEnd, textEnd, bytes.size()});
            previous.assign(columnBytes(rows, 10));
        }
        sqlite3_finalize(rows);
        sameAsTheReplay = !pieces.empty() && std::string_view(digestOf(pieces.size() - 1).data(), 64) == previous;
    }

    static std::string_view columnBytes(sqlite3_stmt *rows, int column)
    {
        return {reinterpret_cast<const char *>(sqlite3_column_text(rows, column)), size_t(sqlite3_column_bytes(rows, column))};
    }

    Sha256::HexDigest digestOf(size_t event) const
    {
        const size_t begin = event == 0 ? 0 : pieces[event - 1][2];
        const auto &[previousEnd, textEnd, end] = pieces[event];
        const std::string_view all(bytes);
        return Sha256::hexDigest({all.substr(begin, previousEnd - begin), all.substr(previousEnd, textEnd - previousEnd),
                                  all.substr(textEnd, end - textEnd)});
    }

    size_t hashAll() const
    {
        size_t hashed = 0;
        for (size_t event = 0; event < pieces.size(); ++event) {
            hashed += size_t(digestOf(event)[0]);
        }
        return hashed;
    }

    // The last event's digest made from these bytes is the one stored: the texts are the replay's.
    bool sameAsTheReplay = false;
};

// The replay of the whole journal and of every weighing, on one core, beside its lower bound
// measured in the same run: a raw sqlite3 read of the same columns of both tables, plus SHA-256
// of the same bytes from memory.
void VerifyJournal(benchmark::State &state)
{
    const QString path = journaledHistory(1000000, int(state.range(0)));
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const HashedTexts texts(raw);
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

        start = Clock::now();
        benchmark::DoNotOptimize(texts.hashAll());
        shaMs += millisecondsSince(start);
    }
    sqlite3_close(raw);
    if (!intact) {
        state.SkipWithError("the generated journal does not verify clean");
    }
    if (!texts.sameAsTheReplay) {
        state.SkipWithError("the reference does not hash the replay's texts");
    }
    const double runs = double(state.iterations());
    state.counters["verify_s"] = verifyMs / 1000 / runs;
    state.counters["raw_read_s"] = scanMs / 1000 / runs;
    state.counters["sha_of_same_texts_s"] = shaMs / 1000 / runs;
    state.counters["verify_per_read_and_sha"] = verifyMs / (scanMs + shaMs);
}
BENCHMARK(VerifyJournal)->Arg(1)->Arg(2)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true)->Unit(benchmark::kSecond);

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
