#include "features/backups/data/services/backup_service.h"

#include "core/database/app_database.h"
#include "core/database/sqlite/background_writeback.h"
#include "core/database/sqlite/database_file.h"
#include "core/errors/exception_text.h"
#include "core/errors/local_storage_exception.h"
#include "core/utils/clock.h"
#include "features/backups/data/services/backup_file_check.h"
#include "features/backups/data/services/backup_folder.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>
#include <thread>

namespace {

constexpr int internalError = 500;

[[noreturn]] void refuse(const QString &message)
{
    throw LocalStorageException(message, internalError);
}

// Marks the service busy for the life of one operation; a second one is refused.
class BusyMark {
public:
    explicit BusyMark(std::shared_ptr<bool> busy) : _busy(std::move(busy))
    {
        if (*_busy) {
            refuse(QStringLiteral("Une sauvegarde ou une restauration est deja en cours"));
        }
        *_busy = true;
    }
    ~BusyMark() { *_busy = false; }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    std::shared_ptr<bool> _busy;
};

bool renameReplacing(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A finished copy, once checked: the backup kept, or why it was not.
struct KeptOrRefused {
    std::optional<BackupEntry> entry;
    QString refusal;
};

// A backup that failed its check is removed with nothing else; a good one takes its final name,
// and only then do the oldest beyond the kept number go.
KeptOrRefused keep(const BackupFolder &folder, const QString &backupPath, const std::optional<QString> &problem, const QDateTime &now)
{
    const QString partialPath = BackupFolder::partialPathOf(backupPath);
    if (problem) {
        BackupFolder::removePartial(backupPath);
        return {std::nullopt,
                QStringLiteral("Sauvegarde refusee a la verification (%1) ; les sauvegardes precedentes sont conservees").arg(*problem)};
    }
    if (!renameReplacing(partialPath, backupPath)) {
        BackupFolder::removePartial(backupPath);
        return {std::nullopt, QStringLiteral("Sauvegarde impossible : le fichier %1 ne peut pas etre ecrit").arg(backupPath)};
    }
    // The new name on the disk before any older backup goes.
    DatabaseFile::flushFolderOf(backupPath);
    folder.removeBeyondKept();
    const QFileInfo written(backupPath);
    for (const BackupEntry &entry : folder.entries()) {
        if (entry.filePath == written.absoluteFilePath()) {
            return {entry, {}};
        }
    }
    return {BackupEntry{written.absoluteFilePath(), written.fileName(), now, written.size()}, {}};
}

// Off the window's thread: the copy goes to the disk while it is checked (both take seconds on a
// long history), then is kept or removed; removing old backups of hundreds of megabytes takes
// time too.
KeptOrRefused finishBackup(const BackupFolder &folder, const QString &backupPath, const QDateTime &now)
{
    const QString partialPath = BackupFolder::partialPathOf(backupPath);
    bool onDisk = false;
    std::thread flusher([&] { onDisk = DatabaseFile::flushToDisk(partialPath); });
    std::optional<QString> problem = BackupFileCheck::integrityProblem(partialPath);
    flusher.join();
    if (!onDisk && !problem) {
        problem = QStringLiteral("la copie n'a pas pu etre ecrite sur le disque");
    }
    return keep(folder, backupPath, problem, now);
}

BackupEntry keptOrRefuse(const KeptOrRefused &outcome)
{
    if (!outcome.entry) {
        refuse(outcome.refusal);
    }
    return *outcome.entry;
}

} // namespace

BackupService::BackupService(std::shared_ptr<AppDatabase> database, std::shared_ptr<Clock> clock)
    : _database(std::move(database)), _clock(std::move(clock))
{
}

BackupService::~BackupService() = default;

BackupFolder BackupService::_folder()
{
    const QString databasePath = _database->resolvedFilePath();
    if (databasePath.isEmpty()) {
        refuse(QStringLiteral("Dossier des documents introuvable"));
    }
    return BackupFolder(databasePath);
}

BackupFolder BackupService::_preparedFolder()
{
    BackupFolder folder = _folder();
    if (!folder.make()) {
        refuse(QStringLiteral("Sauvegarde impossible : dossier %1 impossible a creer").arg(folder.path()));
    }
    folder.removeUnfinished();
    return folder;
}

QCoro::Task<QList<BackupEntry>> BackupService::listBackups()
{
    const BackupFolder folder = _folder();
    QFuture<QList<BackupEntry>> listed = QtConcurrent::run([folder] { return folder.entries(); });
    co_return co_await listed;
}

QCoro::Task<BackupEntry> BackupService::takeBackup()
{
    BusyMark busy(_busy);
    co_return co_await _takeBackup();
}

QCoro::Task<std::optional<BackupEntry>> BackupService::takeDailyBackup()
{
    BusyMark busy(_busy);
    const BackupFolder folder = _folder();
    const QDate today = _clock->now().date();
    QFuture<bool> found = QtConcurrent::run([folder, today] { return folder.hasBackupOf(today); });
    const bool alreadyToday = co_await found;
    if (alreadyToday) {
        co_return std::nullopt;
    }
    co_return co_await _takeBackup();
}

QCoro::Task<BackupEntry> BackupService::_takeBackup()
{
    const BackupFolder folder = _preparedFolder();
    const QString backupPath = folder.backupPathFor(_clock->now());
    const QString partialPath = BackupFolder::partialPathOf(backupPath);
    std::exception_ptr copyError;
    auto writeback = std::make_unique<BackgroundWriteback>(partialPath);
    try {
        QFuture<void> copied = _database->backupTo(partialPath);
        co_await copied;
    } catch (...) {
        copyError = std::current_exception();
    }
    writeback.reset();
    if (copyError) {
        BackupFolder::removePartial(backupPath);
        refuse(QStringLiteral("Sauvegarde impossible : %1").arg(exceptionText(copyError)));
    }
    QFuture<KeptOrRefused> finished = QtConcurrent::run(&finishBackup, folder, backupPath, _clock->now());
    const KeptOrRefused outcome = co_await finished;
    co_return keptOrRefuse(outcome);
}

BackupEntry BackupService::takeBackupNow()
{
    const BackupFolder folder = _preparedFolder();
    const QString backupPath = folder.backupPathFor(_clock->now());
    const QString partialPath = BackupFolder::partialPathOf(backupPath);
    try {
        const BackgroundWriteback writeback(partialPath);
        _database->backupTo(partialPath).waitForFinished();
    } catch (...) {
        BackupFolder::removePartial(backupPath);
        refuse(QStringLiteral("Sauvegarde impossible : %1").arg(exceptionText(std::current_exception())));
    }
    return keptOrRefuse(finishBackup(folder, backupPath, _clock->now()));
}

QCoro::Task<RestoredBackup> BackupService::restore(BackupEntry backup)
{
    BusyMark busy(_busy);
    const QString path = backup.filePath;
    QFuture<std::optional<QString>> checked = QtConcurrent::run([path] { return BackupFileCheck::problemWith(path); });
    const std::optional<QString> problem = co_await checked;
    if (problem) {
        refuse(QStringLiteral("Restauration refusee : la sauvegarde %1 n'est pas utilisable (%2) ; la base actuelle n'a pas ete modifiee")
                   .arg(backup.fileName, *problem));
    }
    const QString keptCurrentPath = _folder().keptCurrentPathFor(_clock->now());
    std::exception_ptr restoreError;
    try {
        QCoro::Task<> restored = _database->restoreFrom(path, keptCurrentPath);
        co_await restored;
    } catch (...) {
        restoreError = std::current_exception();
    }
    if (restoreError) {
        refuse(QStringLiteral("Restauration impossible : %1 ; la base actuelle n'a pas ete modifiee").arg(exceptionText(restoreError)));
    }
    // The restored journal is the chain from now on. Backed up at once, it is the newest backup,
    // whose last event the integrity check looks for, rather than one of the chain it replaced.
    // Should that copy fail, the check reports the events of that chain as missing, which they are.
    try {
        co_await _takeBackup();
    } catch (const std::exception &) {
    }
    co_return RestoredBackup{backup, keptCurrentPath};
}
