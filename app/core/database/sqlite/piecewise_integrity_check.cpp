/*
 * Splits the check of a database file into SQL statements and runs them on several threads, every
 * piece over a read-only connection of its own. A first connection lists the tables and orders
 * them by largest rowid, and is closed before the pieces start. The threads share an atomic
 * counter that hands out the pieces and a result vector in which each piece has its own slot. The
 * rows other than "ok" are then gathered in the order of the pieces, whatever order they finished
 * in.
 */
#include "core/database/sqlite/piecewise_integrity_check.h"

#include <QFile>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// sqlite3_close refuses to close while a statement is still prepared, so a Statement must go
// before its Connection; textRows keeps to this by holding its statement in a local.
struct ConnectionCloser {
    void operator()(sqlite3 *database) const { sqlite3_close(database); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct PieceResult {
    QStringList rows;
    std::optional<QString> error;
};

QString errorOf(sqlite3 *database)
{
    return QString::fromUtf8(sqlite3_errmsg(database));
}

Connection openReadOnly(const QString &filePath, QString &error)
{
    sqlite3 *opened = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the code is looked at: SQLite usually hands back a handle even when opening
    // fails, and that one must be closed too.
    Connection database(opened);
    if (code != SQLITE_OK) {
        error = opened ? errorOf(opened) : QString::fromUtf8(sqlite3_errstr(code));
        return nullptr;
    }
    // Read through a memory map: the check visits each page many times, and reading them from the
    // file one call at a time costs as much as the check itself. Nothing writes the file meanwhile.
    sqlite3_exec(database.get(), "PRAGMA mmap_size = 2147483648", nullptr, nullptr, nullptr);
    return database;
}

// The first column of every row of `sql`, as text.
PieceResult textRows(sqlite3 *database, const std::string &sql)
{
    PieceResult result;
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK) {
        result.error = errorOf(database);
        return result;
    }
    Statement statement(prepared);
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        result.rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
    }
    // Rows read before the error stay in the result, so callers look at `error` before they use
    // `rows`.
    if (code != SQLITE_DONE) {
        result.error = errorOf(database);
    }
    return result;
}

// Doubles each quote, so a table named it's becomes 'it''s'. Going byte by byte is enough: in
// UTF-8 the quote's byte never occurs inside a longer character.
std::string quotedLiteral(const QString &text)
{
    std::string quoted = "'";
    for (const char c : text.toStdString()) {
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return quoted + "'";
}

// The tables' checks, the table with the most rows first so that the longest piece starts at
// once, then the walk of the whole file.
std::optional<std::vector<std::string>> piecesOf(sqlite3 *database, QString &error)
{
    const PieceResult tables = textRows(database, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (tables.error) {
        error = *tables.error;
        return std::nullopt;
    }
    std::vector<std::pair<qint64, std::string>> sized;
    for (const QString &table : tables.rows) {
        const std::string quoted = quotedLiteral(table);
        // A table without rowid, or any it cannot size, counts as small: sizing only orders pieces.
        const PieceResult largest = textRows(database, "SELECT max(rowid) FROM " + quoted);
        // An empty table yields one row holding NULL, read as a null string and so as 0.
        const qint64 rows = largest.error ? 0 : largest.rows.value(0).toLongLong();
        sized.emplace_back(rows, "PRAGMA integrity_check(" + quoted + ")");
    }
    std::stable_sort(sized.begin(), sized.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<std::string> pieces;
    for (auto &[rows, sql] : sized) {
        pieces.push_back(std::move(sql));
    }
    // With tables of 900 and 50 rows the order is the 900, quick_check, the 50. Without tables the
    // offset is 0 and quick_check is the only piece.
    pieces.insert(pieces.begin() + std::min<std::ptrdiff_t>(1, std::ptrdiff_t(pieces.size())), "PRAGMA quick_check");
    return pieces;
}

PieceResult runPiece(const QString &filePath, const std::string &sql)
{
    QString error;
    Connection database = openReadOnly(filePath, error);
    if (!database) {
        return PieceResult{{}, error};
    }
    return textRows(database.get(), sql);
}

std::vector<PieceResult> runSideBySide(const QString &filePath, const std::vector<std::string> &pieces)
{
    // Full size from the start: the threads write to separate elements and the vector never
    // reallocates under them.
    std::vector<PieceResult> results(pieces.size());
    std::atomic<std::size_t> next = 0;
    auto work = [&] {
        for (std::size_t piece = next++; piece < pieces.size(); piece = next++) {
            results[piece] = runPiece(filePath, pieces[piece]);
        }
    };
    // The calling thread works too: 7 pieces on 4 cores start 3 threads beside it.
    const std::size_t threadCount = std::min<std::size_t>(pieces.size(), std::size_t(std::max(1, QThread::idealThreadCount())));
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < threadCount; ++i) {
        threads.emplace_back(work);
    }
    work();
    // `work` refers to this function's locals, so every thread must end before the return.
    for (std::thread &thread : threads) {
        thread.join();
    }
    return results;
}

} // namespace

std::optional<QStringList> PiecewiseIntegrityCheck::problems(const QString &filePath, QString &error)
{
    Connection database = openReadOnly(filePath, error);
    if (!database) {
        return std::nullopt;
    }
    const std::optional<std::vector<std::string>> pieces = piecesOf(database.get(), error);
    if (!pieces) {
        return std::nullopt;
    }
    database.reset();
    QStringList problems;
    for (const PieceResult &result : runSideBySide(filePath, *pieces)) {
        // One failed piece drops the problems already gathered: a partial list could pass for a
        // full answer.
        if (result.error) {
            error = *result.error;
            return std::nullopt;
        }
        for (const QString &row : result.rows) {
            if (row != QStringLiteral("ok")) {
                problems << row;
            }
        }
    }
    return problems;
}
