/*
 * Runs an export in two stages: write checks the target, opens a QSaveFile and commits it, while
 * fill picks the builder for the format and puts its output on that file. Each failure comes back
 * as a French message and none means success. The order matters, since the database guard has to
 * come before the file is opened and commit has to come last.
 */
#include "features/statistics/data/services/weighings_export_file.h"

#include "core/utils/database_write_guard.h"
#include "features/statistics/data/services/weighings_csv_document.h"
#include "features/statistics/data/services/weighings_pdf_document.h"
#include "features/statistics/data/services/weighings_word_document.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

namespace {

std::optional<QString> fill(QSaveFile &file, WeighingsExportFormat format, const WeighingsFilter &filter, const QList<WeighingEntity> &weighings,
                            const QDateTime &generatedAt)
{
    if (format == WeighingsExportFormat::pdf) {
        return WeighingsPdfDocument(filter, weighings, generatedAt).writeTo(file);
    }
    // Both text formats are built whole in memory, and the CSV takes neither the filter nor the
    // generation time.
    const QByteArray text = format == WeighingsExportFormat::csv ? WeighingsCsvDocument(weighings).utf8()
                                                                 : WeighingsWordDocument(filter, weighings, generatedAt).utf8();
    // A short write counts as a failure too, not just the -1 of an error.
    if (file.write(text) != text.size()) {
        return QStringLiteral("Ecriture du fichier impossible: %1 (%2)").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> WeighingsExportFile::write(WeighingsExportFormat format, const QString &filePath, const WeighingsFilter &filter,
                                                  const QList<WeighingEntity> &weighings, const QDateTime &generatedAt,
                                                  const QString &databasePath)
{
    if (std::optional<QString> refusal = DatabaseWriteGuard::refusalFor(filePath, databasePath)) {
        return refusal;
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(filePath).absolutePath());
    if (!QFileInfo(folder).isDir()) {
        return QStringLiteral("Dossier introuvable: %1").arg(folder);
    }
    if (QFileInfo(filePath).isDir()) {
        return QStringLiteral("Un dossier porte deja ce nom: %1").arg(QDir::toNativeSeparators(filePath));
    }
    // Nothing reaches filePath until commit; leaving the function earlier discards the temporary
    // file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Ecriture impossible dans le dossier %1 (%2)").arg(folder, file.errorString());
    }
    // An exception from a document builder becomes a message like the other failures, so none
    // derived from std::exception leaves this function.
    try {
        if (std::optional<QString> failure = fill(file, format, filter, weighings, generatedAt)) {
            file.cancelWriting();
            return failure;
        }
    } catch (const std::exception &error) {
        file.cancelWriting();
        return QStringLiteral("Creation du document impossible (%1)").arg(QString::fromLocal8Bit(error.what()));
    }
    // Commit does the replacing, so a failure to rename or flush shows up here even when each
    // write succeeded.
    if (!file.commit()) {
        return QStringLiteral("Enregistrement du fichier impossible: %1 (%2)").arg(QDir::toNativeSeparators(filePath), file.errorString());
    }
    return std::nullopt;
}
