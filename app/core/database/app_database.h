#pragma once

#include "core/database/database_exception.h"
#include "core/database/database_open_failure.h"
#include "core/database/tables/company_settings_table.h"
#include "core/database/tables/farmers_table.h"
#include "core/database/tables/products_table.h"
#include "core/database/tables/serial_port_settings_table.h"
#include "core/database/tables/users_table.h"
#include "core/database/tables/weighing_containers_table.h"
#include "core/database/tables/weighings_table.h"
#include "core/database/weighing_with_names.h"
// Home page
#include "core/database/day_summary_rows.h"
// Statistics
#include "core/database/weighing_aggregates.h"
#include "core/database/weighings_list_query.h"
// Capture rule of the station
#include "core/database/tables/capture_settings_table.h"
// The weighing journal
#include "core/database/weighing_journal_note.h"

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
class WeighingsListSnapshot;

// The one object through which the application touches its database file. The file is opened
// (and created or upgraded) on the first operation, on a dedicated worker thread that then runs
// every statement. Every operation may throw DatabaseException when awaited.
class AppDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int schemaVersion = 6;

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
    // Every weighing, or the pending ones (status "in_progress" with a first weight), with the
    // names of its producer, product and user, read in one query, in ascending row id.
    QCoro::Task<QList<WeighingWithNames>> getAllWeighingsWithNames();
    QCoro::Task<QList<WeighingWithNames>> getPendingWeighingsWithNames();
    // Updates the weighing only while its stored status is not "completed" nor "cancelled"; false
    // when no row with that id is still in progress.
    QCoro::Task<bool> completeWeighing(WeighingsCompanion weighing);
    // The next code of the current local day: yyyyMMdd-NNNN.
    QCoro::Task<QString> generateWeighingCode();

    // The weighings list: the ids of the listed weighings in the list's order with their
    // completed total, the listed weighings whole, some weighings by id (in the order of the ids),
    // and the count and names of every weighing (WeighingsListReading).
    QCoro::Task<WeighingsListRows> listWeighings(WeighingsListQuery query);
    QCoro::Task<QList<WeighingWithNames>> getListedWeighingsWithNames(WeighingsListQuery query);
    QCoro::Task<QList<WeighingWithNames>> getWeighingsWithNamesByIds(QList<qint64> ids);
    QCoro::Task<WeighingsOverviewRows> getWeighingsOverview();
    // Home page: what its day summary needs (DaySummaryRows), the weighings with their names and
    // manual marks: the `listedCount` pending ones with the latest first weighing date (those
    // without the date last, ties by row id), every completed one whose second weighing date is at
    // or after dayStart, and the `listedCount` completed ones with the latest second weighing date
    // (likewise); with the number of every pending weighing.
    QCoro::Task<DaySummaryRows> getDaySummaryWeighingsWithNames(QDateTime dayStart, int listedCount);

    QCoro::Task<std::optional<CompanySetting>> getCompanySettings();
    // Inserts the single row when there is none, otherwise updates it with the present slots.
    QCoro::Task<> updateCompanySettings(CompanySettingsCompanion settings);
    QCoro::Task<std::optional<SerialPortSetting>> getSerialPortSettings();
    QCoro::Task<> updateSerialPortSettings(SerialPortSettingsCompanion settings);
    // Capture rule of the station: the one row, or none when it was never saved.
    QCoro::Task<std::optional<CaptureSetting>> getCaptureSettings();
    QCoro::Task<> updateCaptureSettings(CaptureSettingsCompanion settings);

    // Statistics: the totals of the weighings, computed on the worker (WeighingAggregator).
    QCoro::Task<WeighingAggregates> getWeighingAggregates(WeighingAggregatesRequest request);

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
    // (checked by the caller with BackupFileCheck) in its place in one transaction, and opens it
    // again as at start (upgrading an older version). When a step fails the database is as it
    // was. Emits fileReplaced() once done.
    QCoro::Task<> restoreFrom(QString backupPath, QString keptCurrentPath);

    // Weighing tickets: how many were handed out for a weighing, and a new one handed out.
    QCoro::Task<int> countTicketIssues(qint64 weighingId);
    QCoro::Task<> recordTicketIssue(qint64 weighingId, QDateTime issuedAt, std::optional<qint64> userId, QString kind);

Q_SIGNALS:
    // The content of the file was replaced by a restore: what was read before no longer holds.
    void fileReplaced();

private:
    template<typename T>
    QCoro::Task<T> run(std::function<T(SqliteConnection &)> job);
    template<typename T>
    QFuture<T> submit(std::function<T(SqliteConnection &)> job);
    QString resolveFilePath();

    QString _filePath;
    std::unique_ptr<DatabaseWorker> _worker;
    // The weighings list's rows between two changes of the file (read and written on the worker).
    std::shared_ptr<WeighingsListSnapshot> _listSnapshot;
};
