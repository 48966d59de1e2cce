#pragma once

#include "core/database/journal/weighing_journal_note.h"
#include "core/database/schema/tables/capture_settings_table.h"
#include "core/database/schema/tables/company_settings_table.h"
#include "core/database/schema/tables/farmers_table.h"
#include "core/database/schema/tables/products_table.h"
#include "core/database/schema/tables/serial_port_settings_table.h"
#include "core/database/schema/tables/users_table.h"
#include "core/database/schema/tables/weighing_containers_table.h"
#include "core/database/schema/tables/weighings_table.h"
#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/database_open_failure.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DatabaseWorker;
class SqliteConnection;

// The one object through which the application touches its database file. The file is opened
// (and created or upgraded) on the first operation, on a dedicated worker thread that then runs
// every statement. Every operation may throw DatabaseException when awaited.
class AppDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int schemaVersion = 7;

    // With an empty path the file is "tarvelo.db" in the documents directory of the platform,
    // looked up at the first operation.
    explicit AppDatabase(QString filePath = {});
    ~AppDatabase() override;

    // Opens the file now, creating or upgrading it; none when it is ready to use, otherwise why
    // it cannot be used. Never throws. After a failure the next operation tries the file afresh.
    QCoro::Task<std::optional<DatabaseOpenFailure>> open();

    QCoro::Task<QList<Farmer>> getAllFarmers();
    QCoro::Task<std::optional<Farmer>> getFarmerById(qint64 id);
    QCoro::Task<QList<Farmer>> searchFarmersByName(QString query);
    QCoro::Task<qint64> insertFarmer(FarmersCompanion farmer);
    QCoro::Task<bool> updateFarmer(FarmersCompanion farmer);
    QCoro::Task<int> deleteFarmer(qint64 id);

    QCoro::Task<QList<Product>> getAllProducts();
    QCoro::Task<std::optional<Product>> getProductById(qint64 id);
    QCoro::Task<qint64> insertProduct(ProductsCompanion product);
    QCoro::Task<bool> updateProduct(ProductsCompanion product);
    QCoro::Task<int> deleteProduct(qint64 id);

    QCoro::Task<QList<WeighingContainer>> getAllWeighingContainers();
    QCoro::Task<qint64> insertWeighingContainer(WeighingContainersCompanion container);
    QCoro::Task<bool> updateWeighingContainer(WeighingContainersCompanion container);
    QCoro::Task<int> deleteWeighingContainer(qint64 id);

    QCoro::Task<QList<User>> getAllUsers();
    QCoro::Task<std::optional<User>> getUserById(qint64 id);
    QCoro::Task<std::optional<User>> getUserByUsername(QString username);
    QCoro::Task<qint64> insertUser(UsersCompanion user);
    QCoro::Task<bool> updateUser(UsersCompanion user);

    QCoro::Task<QList<Weighing>> getAllWeighings();
    QCoro::Task<QList<Weighing>> getWeighingsInProgress();
    QCoro::Task<qint64> insertWeighing(WeighingsCompanion weighing);
    QCoro::Task<bool> updateWeighing(WeighingsCompanion weighing);
    // Updates the weighing only while its stored status is not "completed" nor "cancelled"; false
    // when no row with that id is still in progress.
    QCoro::Task<bool> completeWeighing(WeighingsCompanion weighing);
    // The next code of the current local day: yyyyMMdd-NNNN.
    QCoro::Task<QString> generateWeighingCode();

    QCoro::Task<std::optional<CompanySetting>> getCompanySettings();
    // Inserts the single row when there is none, otherwise updates it with the present slots.
    QCoro::Task<> updateCompanySettings(CompanySettingsCompanion settings);
    QCoro::Task<std::optional<SerialPortSetting>> getSerialPortSettings();
    QCoro::Task<> updateSerialPortSettings(SerialPortSettingsCompanion settings);
    // Capture rule of the station: the one row, or none when it was never saved.
    QCoro::Task<std::optional<CaptureSetting>> getCaptureSettings();
    QCoro::Task<> updateCaptureSettings(CaptureSettingsCompanion settings);

    // The weighing journal. Every write of a weighing (the operations above included, with a note
    // of what they know) appends its journal event in the same transaction: both or neither.
    QCoro::Task<qint64> insertWeighing(WeighingsCompanion weighing, WeighingJournalNote note);
    QCoro::Task<bool> completeWeighing(WeighingsCompanion weighing, WeighingJournalNote note);
    // Cancels the weighing only while it is not cancelled already; false when no such row.
    QCoro::Task<bool> voidWeighing(qint64 id, QString reason, std::optional<qint64> userId);
    // The first 16 hexadecimal digits of the digest of the weighing's last journal event.
    QCoro::Task<std::optional<QString>> getWeighingLastDigest(qint64 weighingId);
    // The file this object opens (resolved from the documents directory when none was given), or
    // empty when the documents directory is unknown.
    QString resolvedFilePath();

    // Backups: SQLite's online backup on this object's own connection (SqliteBackup).
    // Copies the database into a new file at targetPath (replaced when it exists), in steps
    // between which the other operations run; what they write meanwhile is part of the copy.
    // Awaitable; a program that is ending may wait on it without an event loop.
    QFuture<void> backupTo(QString targetPath);
    // Keeps a copy of the database at keptCurrentPath, then puts the content of the backup file
    // (checked by the caller) in its place in one transaction, and opens it
    // again as at start (upgrading an older version). When a step fails the database is as it
    // was. Emits fileReplaced() once done.
    QCoro::Task<> restoreFrom(QString backupPath, QString keptCurrentPath);

    // A feature's own statements: the job runs on the worker's thread with the one connection,
    // once the file is open, between the other operations and never beside them, so what it
    // reads or writes is one consistent step (it opens a SqliteReadTransaction or a
    // SqliteTransaction when it has more than one statement). Only copied values go in and out;
    // what the job throws is thrown when the result is awaited.
    template<typename T>
    QCoro::Task<T> run(std::function<T(SqliteConnection &)> job);

Q_SIGNALS:
    // The content of the file was replaced by a restore: what was read before no longer holds.
    void fileReplaced();

private:
    // Runs the job on the worker once the file is open (and created or upgraded).
    QFuture<void> submitJob(std::function<void(SqliteConnection &)> job);
    QString resolveFilePath();

    QString _filePath;
    std::unique_ptr<DatabaseWorker> _worker;
};

// The future is made in a statement of its own, never inside the co_await: GCC 12 destroys the
// temporaries of an awaited expression twice.
template<typename T>
QCoro::Task<T> AppDatabase::run(std::function<T(SqliteConnection &)> job)
{
    if constexpr (std::is_void_v<T>) {
        QFuture<void> done = submitJob(std::move(job));
        co_await done;
    } else {
        auto result = std::make_shared<std::optional<T>>();
        QFuture<void> done =
            submitJob([result, job = std::move(job)](SqliteConnection &connection) { result->emplace(job(connection)); });
        co_await done;
        co_return std::move(**result);
    }
}
