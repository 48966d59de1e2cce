/*
 * Turns database operations into jobs for a single worker thread that owns the connection. An
 * operation copies its arguments into a job; run() passes it to submitJob(), which settles the
 * file path on the calling side, has the worker open the schema and then run the job, and the
 * result or exception arrives when the task is awaited. Rows are read and written through
 * TableMapper, while writes of a weighing also append to the journal within the same transaction.
 * Backup and restore share that connection, so they take their turn among the other jobs.
 */
#include "core/database/app_database.h"

#include "core/database/schema/schema_migrator.h"
#include "core/database/sqlite/database_open_exception.h"
#include "core/database/sqlite/database_worker.h"
#include "core/database/sqlite/sqlite_backup.h"
#include "core/database/sqlite/table_mapper.h"
#include "core/platform/documents_directory.h"
#include "core/platform/platform_services.h"
// The weighing journal
#include "core/database/journal/weighing_journal.h"
#include "core/database/sqlite/sqlite_transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Gives a future that has already failed, so an error met before a job is queued reaches the
// caller at the await, just as an error inside the job does.
template<typename T>
QFuture<T> failedFuture(const std::exception_ptr &error)
{
    QPromise<T> promise;
    promise.start();
    // Must come before finish(): Qt ignores an exception set on a finished promise.
    promise.setException(error);
    promise.finish();
    return promise.future();
}

// Codes of one day share the prefix; every status counts, so a code is never handed out twice.
QString weighingCodeFor(const QDate &day, qint64 alreadyThatDay)
{
    // With 11 weighings already counted the suffix is 0012. The width of 4 is a minimum, so the
    // count 9999 gives 10000, with five digits.
    return QStringLiteral("%1-%2").arg(day.toString(QStringLiteral("yyyyMMdd"))).arg(alreadyThatDay + 1, 4, 10, QLatin1Char('0'));
}

// What the journal knows of a weighing written without a note: its weight, from no named source.
WeighingJournalNote firstWeightNote(const WeighingsCompanion &weighing)
{
    // A slot may be absent from the change set, or present and hold no value; both end as an empty
    // optional in the note.
    return {WeighingJournalNote::firstWeight, weighing.weight1.present() ? weighing.weight1.value() : std::nullopt, {}, {}, {},
            weighing.userId.present() ? weighing.userId.value() : std::nullopt};
}

// Carries only the kind and the weight; the other fields of the note keep their defaults.
WeighingJournalNote secondWeightNote(const WeighingsCompanion &weighing)
{
    return {WeighingJournalNote::secondWeight, weighing.weight2.present() ? weighing.weight2.value() : std::nullopt};
}

} // namespace

// Neither looks up the path nor opens the file, and the worker starts its thread only with the
// first task, so constructing the object is cheap.
AppDatabase::AppDatabase(QString filePath)
    : _filePath(std::move(filePath)), _worker(std::make_unique<DatabaseWorker>())
{
}

// Defined here because the unique_ptr needs the complete DatabaseWorker to delete it. Destroying
// the worker waits until the tasks still queued have run.
AppDatabase::~AppDatabase() = default;

// Looks the path up once and keeps it in _filePath. A failed lookup stores nothing, so the next
// call tries again. The member is written without a lock, which is why jobs get a copy of the path
// instead of calling this on the worker's thread.
QString AppDatabase::resolveFilePath()
{
    if (_filePath.isEmpty()) {
        const auto documents = PlatformServices::instance().documentsDirectory();
        const QString directory = documents ? documents->path() : QString();
        // A platform without the service and a service that returns an empty path are treated
        // alike.
        if (directory.isEmpty()) {
            throw DatabaseOpenException({DatabaseOpenFailure::Reason::misplaced, QString(),
                                         QStringLiteral("dossier des documents introuvable")});
        }
        _filePath = QDir(directory).filePath(QStringLiteral("tarvelo.db"));
    }
    return _filePath;
}

QFuture<void> AppDatabase::submitJob(std::function<void(SqliteConnection &)> job)
{
    QString filePath;
    try {
        filePath = resolveFilePath();
    } catch (...) {
        // The lookup throws on the calling side, before there is a job to carry the error, so it
        // is put into the returned future.
        return failedFuture<void>(std::current_exception());
    }
    return _worker->submit<void>([filePath, job = std::move(job)](SqliteConnection &connection) {
        // Runs ahead of every job, not just the first, so no job depends on an earlier open() call
        // and a failed opening is tried again by the next job.
        SchemaMigrator::open(connection, filePath);
        job(connection);
    });
}

QCoro::Task<std::optional<DatabaseOpenFailure>> AppDatabase::open()
{
    // The job is empty: opening the file is all that submitJob() does here, and its outcome is the
    // answer.
    QFuture<void> opened = submitJob([](SqliteConnection &) {});
    try {
        co_await opened;
    } catch (const DatabaseOpenException &error) {
        // This error already carries its reason and is passed on whole; the general handler below
        // can only report the file as unusable, with the error's text.
        co_return error.failure();
    } catch (const std::exception &error) {
        co_return DatabaseOpenFailure{DatabaseOpenFailure::Reason::unusable, QString(), QString::fromUtf8(error.what())};
    }
    co_return std::nullopt;
}

// Producers

QCoro::Task<QList<Farmer>> AppDatabase::getAllFarmers()
{
    return run<QList<Farmer>>([](SqliteConnection &c) { return TableMapper<FarmersTable>::selectAll(c); });
}

QCoro::Task<std::optional<Farmer>> AppDatabase::getFarmerById(qint64 id)
{
    // The function is no coroutine itself: it returns the task of run(), and its parameters may be
    // gone before the worker reaches the job. Jobs therefore capture by copy, here and in the
    // operations below.
    return run<std::optional<Farmer>>([id](SqliteConnection &c) { return TableMapper<FarmersTable>::selectById(c, id); });
}

QCoro::Task<QList<Farmer>> AppDatabase::searchFarmersByName(QString query)
{
    return run<QList<Farmer>>([query](SqliteConnection &c) {
        // The clause starts with a space because it is joined directly to the text of the select.
        SqliteStatement statement = c.prepare(TableMapper<FarmersTable>::selectSql() + " WHERE \"name\" LIKE ?");
        // The text may stand anywhere in the name: "ar" finds "Mario". An empty query becomes
        // "%%", which matches every name that is not NULL.
        statement.bind(1, QLatin1Char('%') + query + QLatin1Char('%'));
        return TableMapper<FarmersTable>::readAll(statement);
    });
}

QCoro::Task<qint64> AppDatabase::insertFarmer(FarmersCompanion farmer)
{
    return run<qint64>([farmer](SqliteConnection &c) { return TableMapper<FarmersTable>::insert(c, farmer); });
}

QCoro::Task<bool> AppDatabase::updateFarmer(FarmersCompanion farmer)
{
    return run<bool>([farmer](SqliteConnection &c) { return TableMapper<FarmersTable>::update(c, farmer); });
}

QCoro::Task<int> AppDatabase::deleteFarmer(qint64 id)
{
    return run<int>([id](SqliteConnection &c) { return TableMapper<FarmersTable>::deleteById(c, id); });
}

// Products

QCoro::Task<QList<Product>> AppDatabase::getAllProducts()
{
    return run<QList<Product>>([](SqliteConnection &c) { return TableMapper<ProductsTable>::selectAll(c); });
}

QCoro::Task<std::optional<Product>> AppDatabase::getProductById(qint64 id)
{
    return run<std::optional<Product>>([id](SqliteConnection &c) { return TableMapper<ProductsTable>::selectById(c, id); });
}

QCoro::Task<qint64> AppDatabase::insertProduct(ProductsCompanion product)
{
    return run<qint64>([product](SqliteConnection &c) { return TableMapper<ProductsTable>::insert(c, product); });
}

QCoro::Task<bool> AppDatabase::updateProduct(ProductsCompanion product)
{
    return run<bool>([product](SqliteConnection &c) { return TableMapper<ProductsTable>::update(c, product); });
}

QCoro::Task<int> AppDatabase::deleteProduct(qint64 id)
{
    return run<int>([id](SqliteConnection &c) { return TableMapper<ProductsTable>::deleteById(c, id); });
}

// Containers

QCoro::Task<QList<WeighingContainer>> AppDatabase::getAllWeighingContainers()
{
    return run<QList<WeighingContainer>>(
        [](SqliteConnection &c) { return TableMapper<WeighingContainersTable>::selectAll(c); });
}

QCoro::Task<qint64> AppDatabase::insertWeighingContainer(WeighingContainersCompanion container)
{
    return run<qint64>(
        [container](SqliteConnection &c) { return TableMapper<WeighingContainersTable>::insert(c, container); });
}

QCoro::Task<bool> AppDatabase::updateWeighingContainer(WeighingContainersCompanion container)
{
    return run<bool>(
        [container](SqliteConnection &c) { return TableMapper<WeighingContainersTable>::update(c, container); });
}

QCoro::Task<int> AppDatabase::deleteWeighingContainer(qint64 id)
{
    return run<int>([id](SqliteConnection &c) { return TableMapper<WeighingContainersTable>::deleteById(c, id); });
}

// Users

QCoro::Task<QList<User>> AppDatabase::getAllUsers()
{
    return run<QList<User>>([](SqliteConnection &c) { return TableMapper<UsersTable>::selectAll(c); });
}

QCoro::Task<std::optional<User>> AppDatabase::getUserById(qint64 id)
{
    return run<std::optional<User>>([id](SqliteConnection &c) { return TableMapper<UsersTable>::selectById(c, id); });
}

QCoro::Task<std::optional<User>> AppDatabase::getUserByUsername(QString username)
{
    return run<std::optional<User>>([username](SqliteConnection &c) {
        SqliteStatement statement = c.prepare(TableMapper<UsersTable>::selectSql() + " WHERE \"username\" = ?");
        statement.bind(1, username);
        // None when no user has that name.
        return TableMapper<UsersTable>::readFirst(statement);
    });
}

QCoro::Task<qint64> AppDatabase::insertUser(UsersCompanion user)
{
    return run<qint64>([user](SqliteConnection &c) { return TableMapper<UsersTable>::insert(c, user); });
}

QCoro::Task<bool> AppDatabase::updateUser(UsersCompanion user)
{
    return run<bool>([user](SqliteConnection &c) { return TableMapper<UsersTable>::update(c, user); });
}

// Weighings

QCoro::Task<QList<Weighing>> AppDatabase::getAllWeighings()
{
    return run<QList<Weighing>>([](SqliteConnection &c) { return TableMapper<WeighingsTable>::selectAll(c); });
}

QCoro::Task<QList<Weighing>> AppDatabase::getWeighingsInProgress()
{
    // Filters on the one open status, so completed and cancelled weighings are both left out.
    return run<QList<Weighing>>(
        [](SqliteConnection &c) { return TableMapper<WeighingsTable>::selectAll(c, " WHERE \"status\" = 'in_progress'"); });
}

QCoro::Task<qint64> AppDatabase::insertWeighing(WeighingsCompanion weighing)
{
    // Built in a statement of its own, before the move: as arguments of one call, the note could
    // be read from a change set that was already moved away.
    const WeighingJournalNote note = firstWeightNote(weighing);
    return insertWeighing(std::move(weighing), note);
}

// Edits a weighing whatever its status, unlike completeWeighing(). The journal gets an event only
// when a row was updated, and the event's time is read on the worker, when the job runs.
QCoro::Task<bool> AppDatabase::updateWeighing(WeighingsCompanion weighing)
{
    return run<bool>([weighing](SqliteConnection &c) {
        // Holds the row and its journal event together: when append() throws, commit() is not
        // reached and the update does not stay either.
        SqliteTransaction transaction(c);
        const bool updated = TableMapper<WeighingsTable>::update(c, weighing);
        if (updated) {
            WeighingJournal::append(c, weighing.id.value(), {WeighingJournalNote::update}, QDateTime::currentSecsSinceEpoch());
        }
        transaction.commit();
        return updated;
    });
}


QCoro::Task<bool> AppDatabase::completeWeighing(WeighingsCompanion weighing)
{
    // Taken before the move, as in insertWeighing().
    const WeighingJournalNote note = secondWeightNote(weighing);
    return completeWeighing(std::move(weighing), note);
}

QCoro::Task<QString> AppDatabase::generateWeighingCode()
{
    // Read once and used for both the search prefix and the new code, so the two agree even when
    // midnight passes while the job waits in the queue.
    const QDate today = QDate::currentDate();
    return run<QString>([today](SqliteConnection &c) {
        SqliteStatement statement = c.prepare("SELECT COUNT(*) FROM \"weighings\" WHERE \"weighing_code\" LIKE ?");
        statement.bind(1, today.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('%'));
        // COUNT(*) without grouping yields exactly one row, even for an empty table, so there is
        // no missing row to handle. A count of 0 leads to the suffix 0001.
        statement.step();
        return weighingCodeFor(today, statement.int64At(0));
    });
}

// Single-row settings

namespace {

// Has no ORDER BY, so it relies on the table holding at most one row; upsertSingleRow() keeps it
// so by inserting only into an empty table.
template<typename Table>
std::optional<typename Table::Record> firstRow(SqliteConnection &connection)
{
    SqliteStatement statement = connection.prepare(TableMapper<Table>::selectSql() + " LIMIT 1");
    return TableMapper<Table>::readFirst(statement);
}

template<typename Table>
void upsertSingleRow(SqliteConnection &connection, const typename Table::Companion &changes)
{
    // The id comes from the stored row, so callers need not know it. Reading and writing happen in
    // one job, so no other operation of this object can insert a row in between.
    if (const auto existing = firstRow<Table>(connection)) {
        TableMapper<Table>::updateById(connection, existing->id, changes);
    } else {
        TableMapper<Table>::insert(connection, changes);
    }
}

} // namespace

QCoro::Task<std::optional<CompanySetting>> AppDatabase::getCompanySettings()
{
    return run<std::optional<CompanySetting>>([](SqliteConnection &c) { return firstRow<CompanySettingsTable>(c); });
}

QCoro::Task<> AppDatabase::updateCompanySettings(CompanySettingsCompanion settings)
{
    // With void, run() hands the job straight to submitJob(), without a holder for a result.
    return run<void>([settings](SqliteConnection &c) { upsertSingleRow<CompanySettingsTable>(c, settings); });
}

QCoro::Task<std::optional<SerialPortSetting>> AppDatabase::getSerialPortSettings()
{
    return run<std::optional<SerialPortSetting>>([](SqliteConnection &c) { return firstRow<SerialPortSettingsTable>(c); });
}

QCoro::Task<> AppDatabase::updateSerialPortSettings(SerialPortSettingsCompanion settings)
{
    return run<void>([settings](SqliteConnection &c) { upsertSingleRow<SerialPortSettingsTable>(c, settings); });
}

// Capture rule of the station
QCoro::Task<std::optional<CaptureSetting>> AppDatabase::getCaptureSettings()
{
    return run<std::optional<CaptureSetting>>([](SqliteConnection &c) { return firstRow<CaptureSettingsTable>(c); });
}

QCoro::Task<> AppDatabase::updateCaptureSettings(CaptureSettingsCompanion settings)
{
    return run<void>([settings](SqliteConnection &c) { upsertSingleRow<CaptureSettingsTable>(c, settings); });
}



// The weighing journal

QCoro::Task<qint64> AppDatabase::insertWeighing(WeighingsCompanion weighing, WeighingJournalNote note)
{
    // Taken before queueing, so the event bears the time of the request and not the time at which
    // the worker got to it.
    const qint64 recordedAt = QDateTime::currentSecsSinceEpoch();
    return run<qint64>([weighing, note, recordedAt](SqliteConnection &c) {
        SqliteTransaction transaction(c);
        // The row goes first because the journal event needs the id that the insert assigns.
        const qint64 id = TableMapper<WeighingsTable>::insert(c, weighing);
        WeighingJournal::append(c, id, note, recordedAt);
        transaction.commit();
        return id;
    });
}

QCoro::Task<bool> AppDatabase::completeWeighing(WeighingsCompanion weighing, WeighingJournalNote note)
{
    const qint64 recordedAt = QDateTime::currentSecsSinceEpoch();
    return run<bool>([weighing, note, recordedAt](SqliteConnection &c) {
        // Checked inside the job, so the error is thrown at the await like any other. It also has
        // to precede the reading of the id below.
        if (!weighing.id.present()) {
            throw DatabaseException(QStringLiteral("An update of weighings needs an id"));
        }
        SqliteTransaction transaction(c);
        // The status test is part of the UPDATE itself, so there is no gap between checking and
        // writing. Completing the same weighing twice matches no row the second time: the result
        // is false and the journal gets no second event.
        const bool completed = TableMapper<WeighingsTable>::updateById(c, weighing.id.value(), weighing,
                                                                       " AND \"status\" NOT IN ('completed', 'cancelled')");
        if (completed) {
            WeighingJournal::append(c, weighing.id.value(), note, recordedAt);
        }
        transaction.commit();
        return completed;
    });
}

QCoro::Task<bool> AppDatabase::voidWeighing(qint64 id, QString reason, std::optional<qint64> userId)
{
    const qint64 recordedAt = QDateTime::currentSecsSinceEpoch();
    return run<bool>([id, reason, userId, recordedAt](SqliteConnection &c) {
        // A reason of blanks alone counts as missing. Trimming serves only this test; the reason
        // is stored as it was given.
        if (reason.trimmed().isEmpty()) {
            throw DatabaseException(QStringLiteral("A void needs a reason"));
        }
        SqliteTransaction transaction(c);
        // Only weighings already cancelled are excluded, so a completed one can still be voided.
        // That is wider than the condition in completeWeighing().
        SqliteStatement update = c.prepare("UPDATE \"weighings\" SET \"status\" = 'cancelled', \"cancellation_reason\" = ?, "
                                           "\"updated_at\" = ? WHERE \"id\" = ? AND \"status\" <> 'cancelled'");
        update.bind(1, reason);
        update.bind(2, recordedAt);
        update.bind(3, id);
        update.run();
        // Read directly after the UPDATE, before the journal's own write can change the count.
        const bool voided = c.changes() > 0;
        if (voided) {
            // The fields go by position: the weight and the two after it stay empty, then come the
            // reason and the user.
            WeighingJournal::append(c, id, {WeighingJournalNote::voided, {}, {}, {}, reason, userId}, recordedAt);
        }
        transaction.commit();
        return voided;
    });
}

QCoro::Task<std::optional<QString>> AppDatabase::getWeighingLastDigest(qint64 weighingId)
{
    return run<std::optional<QString>>([weighingId](SqliteConnection &c) { return WeighingJournal::lastDigest(c, weighingId); });
}

QString AppDatabase::resolvedFilePath()
{
    try {
        // A failed lookup becomes an empty path here instead of an error, and as nothing was
        // remembered, a later call looks again.
        return resolveFilePath();
    } catch (const DatabaseException &) {
        return {};
    }
}

// Backups

QFuture<void> AppDatabase::backupTo(QString targetPath)
{
    QString filePath;
    try {
        filePath = resolveFilePath();
    } catch (...) {
        return failedFuture<void>(std::current_exception());
    }
    // The backup has to live on from one step to the next, while each call of the job does a
    // single step. The shared holder keeps it between calls and leaves the job copyable, which a
    // captured unique_ptr would not.
    auto backup = std::make_shared<std::unique_ptr<SqliteBackup>>();
    return _worker->submitInSteps([filePath, targetPath, backup](SqliteConnection &connection) {
        try {
            // Only the first step gets here with an empty holder. The backup is created on the
            // worker because it needs the handle of the opened connection.
            if (!*backup) {
                SchemaMigrator::open(connection, filePath);
                *backup = std::make_unique<SqliteBackup>(connection.handle(), targetPath);
            }
            return !(*backup)->step();
        } catch (...) {
            // Closed here, before the caller hears of the failure and removes the file.
            backup->reset();
            throw;
        }
    });
}

namespace {

// On POSIX systems rename() replaces an existing target in one step, so the target is either the
// old file or the complete new one. On failure the source is removed, so no leftover stays on
// disk.
void renameReplacing(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(from);
        throw DatabaseException(QStringLiteral("cannot rename %1 to %2").arg(from, to));
    }
}

// Puts the content of the file at sourcePath in place of the connection's database.
void replaceContentWith(SqliteConnection &connection, const QString &sourcePath)
{
    sqlite3 *source = nullptr;
    // Read-only and without the create flag: a missing file is an error instead of a new empty
    // database. The handle stays within this function on one thread, so it does without SQLite's
    // mutex.
    const int opened = sqlite3_open_v2(QFile::encodeName(sourcePath).constData(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and the detailed text belongs
        // to it, so the text is copied before closing. Without a handle only the general text for
        // the code is left.
        const std::string message = source ? sqlite3_errmsg(source) : sqlite3_errstr(opened);
        // A handle from a failed open must be closed too; closing a null one does nothing.
        sqlite3_close(source);
        throw DatabaseException(message, opened);
    }
    try {
        SqliteBackup::replaceContent(source, connection.handle());
    } catch (...) {
        sqlite3_close(source);
        throw;
    }
    sqlite3_close(source);
}

} // namespace

QCoro::Task<> AppDatabase::restoreFrom(QString backupPath, QString keptCurrentPath)
{
    // The whole restore is a single job, so no other operation sees the database between two of
    // its steps.
    QFuture<void> restored = submitJob([backupPath, keptCurrentPath](SqliteConnection &connection) {
        // Copied now because the path is needed after the connection is closed.
        const QString livePath = connection.filePath();
        // The copy grows under a temporary name, so a file already at keptCurrentPath survives
        // until the new copy is whole.
        const QString partial = keptCurrentPath + QStringLiteral(".partial");
        SqliteBackup::copyWhole(connection.handle(), partial);
        renameReplacing(partial, keptCurrentPath);
        // Comes only after the current content is kept under its final name, since the way back
        // below reads that file.
        replaceContentWith(connection, backupPath);
        // Opened again as at start: statements prepared on the old schema go, an older version is
        // upgraded and the indexes are made.
        connection.close();
        try {
            SchemaMigrator::open(connection, livePath);
        } catch (...) {
            // Held so that the caller learns why the restored content could not be opened. If the
            // way back fails as well, its own exception goes out instead.
            const std::exception_ptr error = std::current_exception();
            // A plain open without the migrator, which has just failed on this content; the
            // connection is needed only to put the kept copy back.
            connection.open(livePath);
            replaceContentWith(connection, keptCurrentPath);
            connection.close();
            // Goes through the migrator again, so that later jobs find the connection as after a
            // normal start.
            SchemaMigrator::open(connection, livePath);
            std::rethrow_exception(error);
        }
    });
    // Throws when the job failed, so the signal below is sent only after a successful restore, and
    // from the awaiting coroutine, not from the job.
    co_await restored;
    Q_EMIT fileReplaced();
}
