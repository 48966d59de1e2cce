/*
 * Turns a filter and a list of weighings into a file and then asks the system to open it. The
 * three public exports differ in the format they pass to _export, which gathers everything it
 * needs from its members, waits for a worker thread to write the file, and opens the result.
 * Failures to write come back as an outcome with a message; a failure to open does not undo the
 * export.
 */
#include "features/statistics/data/services/weighings_export_service.h"

#include "core/database/app_database.h"
#include "core/platform/documents_directory.h"
#include "core/platform/file_opener.h"
#include "core/utils/clock.h"
#include "features/statistics/data/services/weighings_export_file.h"
#include "features/statistics/data/services/weighings_export_texts.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

WeighingsExportService::WeighingsExportService(std::shared_ptr<IDocumentsDirectory> documents, std::shared_ptr<IFileOpener> opener,
                                               std::shared_ptr<Clock> clock, std::shared_ptr<AppDatabase> database)
    : _documents(std::move(documents)), _opener(std::move(opener)), _clock(std::move(clock)), _database(std::move(database))
{
}

QCoro::Task<WeighingsExportOutcome> WeighingsExportService::exportToPdf(WeighingsFilter filter, QList<WeighingEntity> weighings)
{
    return _export(WeighingsExportFormat::pdf, std::move(filter), std::move(weighings));
}

QCoro::Task<WeighingsExportOutcome> WeighingsExportService::exportToWord(WeighingsFilter filter, QList<WeighingEntity> weighings)
{
    return _export(WeighingsExportFormat::word, std::move(filter), std::move(weighings));
}

QCoro::Task<WeighingsExportOutcome> WeighingsExportService::exportToCsv(WeighingsFilter filter, QList<WeighingEntity> weighings)
{
    return _export(WeighingsExportFormat::csv, std::move(filter), std::move(weighings));
}

QCoro::Task<WeighingsExportOutcome> WeighingsExportService::_export(WeighingsExportFormat format, WeighingsFilter filter, QList<WeighingEntity> weighings)
{
    const QString folder = _documents->path();
    if (folder.isEmpty()) {
        co_return WeighingsExportOutcome::failed(QStringLiteral("Dossier des documents introuvable"));
    }
    // The clock is read once, so the name of the file and the time printed in the document agree.
    const QDateTime moment = _clock->now();
    const QString filePath = QDir(folder).filePath(WeighingsExportTexts::fileName(moment, extensionOf(format)));
    // Without a database the path stays empty. It is resolved here, before the worker starts, so
    // the lambda needs no access to the service.
    const QString databasePath = _database ? _database->resolvedFilePath() : QString();
    // The service may be gone when the file is written (its tab closed): nothing of it is used
    // after the wait but this opener.
    const std::shared_ptr<IFileOpener> opener = _opener;
    // Everything is captured by value or moved in, because the worker may outlive both the service
    // and the caller's lists.
    QFuture<std::optional<QString>> writing =
        QtConcurrent::run([format, filePath, filter = std::move(filter), weighings = std::move(weighings), moment, databasePath] {
            return WeighingsExportFile::write(format, filePath, filter, weighings, moment, databasePath);
        });
    std::optional<QString> failure = co_await writing;
    if (failure) {
        co_return WeighingsExportOutcome::failed(*failure);
    }
    // From here the export has succeeded: filePath is set whatever happens next, and opened alone
    // tells whether the system took the file.
    WeighingsExportOutcome written;
    written.filePath = filePath;
    QCoro::Task<bool> opening = opener->open(filePath);
    written.opened = co_await std::move(opening);
    co_return written;
}

QCoro::Task<bool> WeighingsExportService::openFolderOf(QString filePath)
{
    // The local copy keeps the opener alive during the wait, even if the service is destroyed
    // meanwhile.
    const std::shared_ptr<IFileOpener> opener = _opener;
    QCoro::Task<bool> opening = opener->open(QFileInfo(filePath).absolutePath());
    co_return co_await std::move(opening);
}
