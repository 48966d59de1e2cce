/*
 * Opens the database, notes the state of its file, then replays the journal on a worker thread
 * while the coroutine waits. The worker looks up the newest usable backup anchor and hands it to
 * WeighingJournalVerifier along with the path. The noted state is what
 * changedSinceLastVerification later compares with the file on disk.
 */
#include "features/integrity/data/database_journal_verifier.h"

#include "core/database/app_database.h"
#include "features/integrity/data/backup_journal_anchor.h"
#include "features/integrity/data/weighing_journal_verifier.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString noDocumentsFolder()
{
    return QStringLiteral("Dossier des documents introuvable");
}

struct Replay {
    JournalVerification verification;
    QString error;
};

// Runs on the worker thread and turns an exception into a text, which verify reports as a failure;
// an empty error means the replay finished.
Replay replay(const QString &filePath)
{
    try {
        return {WeighingJournalVerifier::verifyFile(filePath, BackupJournalAnchor::newestFor(filePath)), {}};
    } catch (const std::exception &error) {
        return {{}, QString::fromUtf8(error.what())};
    }
}

} // namespace

DatabaseJournalVerifier::DatabaseJournalVerifier(std::shared_ptr<AppDatabase> database) : _database(std::move(database)) {}

QCoro::Task<Result<JournalVerification>> DatabaseJournalVerifier::verify()
{
    // The coroutine's own reference keeps the database alive while open is awaited.
    const std::shared_ptr<AppDatabase> database = _database;
    const std::optional<DatabaseOpenFailure> openFailure = co_await database->open();
    if (openFailure) {
        co_return LocalStorageFailure(openFailure->message(), 500);
    }
    const QString filePath = database->resolvedFilePath();
    if (filePath.isEmpty()) {
        co_return LocalStorageFailure(noDocumentsFolder(), 500);
    }
    _verified = FileVersion::of(filePath);
    QFuture<Replay> running = QtConcurrent::run(&replay, filePath);
    const Replay done = co_await running;
    if (!done.error.isEmpty()) {
        co_return LocalStorageFailure(done.error, 500);
    }
    co_return done.verification;
}

bool DatabaseJournalVerifier::changedSinceLastVerification() const
{
    // Counts as changed until a first state has been noted, which also guards the access to it.
    return !_verified || FileVersion::of(_verified->filePath) != *_verified;
}

DatabaseJournalVerifier::FileVersion DatabaseJournalVerifier::FileVersion::of(const QString &filePath)
{
    // The file change counter: four bytes at offset 24 of the header.
    constexpr qint64 changeCounterOffset = 24;
    constexpr qint64 changeCounterSize = 4;
    FileVersion version;
    version.filePath = filePath;
    const QFileInfo info(filePath);
    // A missing file gets size -1 and an empty counter, so it differs from an existing one.
    version.size = info.exists() ? info.size() : -1;
    version.modified = info.lastModified();
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly) && file.seek(changeCounterOffset)) {
        version.changeCounter = file.read(changeCounterSize);
    }
    return version;
}
