/*
 * Decides whether a file can serve as a backup and answers with a French description of the first
 * problem, or nothing when there is none. The checks go from cheap to specific: the file exists,
 * it opens, its content is intact, and, for problemWith only, it has the expected tables and a
 * schema version this program can read. The file is opened read-only on a connection of its own,
 * closed on every way out.
 */
#include "features/backups/data/services/backup_file_check.h"

#include "core/database/schema/schema_migrator.h"
#include "core/database/sqlite/piecewise_integrity_check.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace {

struct ConnectionCloser {
    void operator()(sqlite3 *database) const { sqlite3_close(database); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

QString errorOf(sqlite3 *database)
{
    return QString::fromUtf8(sqlite3_errmsg(database));
}

// The rows of a query of one text column, or the error.
std::optional<QStringList> textRows(sqlite3 *database, const char *sql, QString &error)
{
    // Each call prepares and finalizes its own statement; one left open would make sqlite3_close
    // refuse to close the connection.
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = errorOf(database);
        return std::nullopt;
    }
    QStringList rows;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    // The loop ends on any code other than a row, so only SQLITE_DONE proves that the list is
    // complete. Otherwise the partial rows are dropped.
    if (code != SQLITE_DONE) {
        error = errorOf(database);
        return std::nullopt;
    }
    return rows;
}

} // namespace

std::optional<QString> BackupFileCheck::problemWith(const QString &filePath)
{
    return check(filePath, true);
}

// Leaves out the version and table tests, so an intact SQLite file passes whatever it contains.
std::optional<QString> BackupFileCheck::integrityProblem(const QString &filePath)
{
    return check(filePath, false);
}

std::optional<QString> BackupFileCheck::check(const QString &filePath, bool checkVersion)
{
    // Also refuses a directory, since isFile() is true for files only.
    if (!QFileInfo(filePath).isFile()) {
        return QStringLiteral("fichier introuvable");
    }
    sqlite3 *opened = nullptr;
    const int code = sqlite3_open_v2(QFile::encodeName(filePath).constData(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // Wrapped before the code is tested, because SQLite usually returns a handle even when opening
    // fails, and that handle must be closed too.
    Connection database(opened);
    if (code != SQLITE_OK) {
        // The handle is null when SQLite could not allocate it; the message then comes from the
        // code alone.
        return QStringLiteral("ouverture impossible : %1").arg(opened ? errorOf(opened) : QString::fromUtf8(sqlite3_errstr(code)));
    }
    QString error;
    const std::optional<QStringList> damage = PiecewiseIntegrityCheck::problems(filePath, error);
    if (!damage) {
        return QStringLiteral("fichier illisible : %1").arg(error);
    }
    if (!damage->isEmpty()) {
        // At most three problems are quoted: of ten found, the first three are joined with " ; "
        // to keep the message short.
        return QStringLiteral("fichier endommage : %1").arg(damage->mid(0, 3).join(QStringLiteral(" ; ")));
    }
    if (!checkVersion) {
        return std::nullopt;
    }
    const std::optional<QStringList> version = textRows(database.get(), "PRAGMA user_version", error);
    const std::optional<QStringList> tables =
        textRows(database.get(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('users', 'weighings')", error);
    if (!version || !tables) {
        return QStringLiteral("fichier illisible : %1").arg(error);
    }
    // A missing row gives an empty string and so 0. That is also the user_version of a database
    // where it was never set, and both are refused below.
    const int number = version->value(0).toInt();
    // The query can return two names at most, so a size of 2 means that both tables exist.
    if (number <= 0 || tables->size() != 2) {
        return QStringLiteral("ce n'est pas une base de donnees Tarvelo");
    }
    // Older versions and the current one pass; with a current version of 5, a file at 6 is refused
    // and one at 4 is accepted.
    if (number > SchemaMigrator::currentVersion) {
        return QStringLiteral("version %1 du fichier, cette version de Tarvelo lit jusqu'a la version %2").arg(number).arg(SchemaMigrator::currentVersion);
    }
    return std::nullopt;
}
