#pragma once

#include "features/statistics/data/services/weighings_export_format.h"
#include "features/statistics/domain/services/i_weighings_exporter.h"

#include <memory>

class AppDatabase;
class Clock;
class IDocumentsDirectory;
class IFileOpener;

// Writes the listed weighings as "pesees_yyyy-MM-dd_HH-mm.pdf", ".doc" or ".csv" in the documents
// directory (an export made within the same minute replaces the file) and hands the file to the
// system to open, telling whether it opened. The document is built and written on a worker
// thread, so a long list never freezes the window. A file name that is the database (a link to it
// in the documents folder) is refused.
class WeighingsExportService : public IWeighingsExporter {
public:
    WeighingsExportService(std::shared_ptr<IDocumentsDirectory> documents, std::shared_ptr<IFileOpener> opener, std::shared_ptr<Clock> clock,
                           std::shared_ptr<AppDatabase> database = nullptr);

    QCoro::Task<WeighingsExportOutcome> exportToPdf(WeighingsFilter filter, QList<WeighingEntity> weighings) override;
    QCoro::Task<WeighingsExportOutcome> exportToWord(WeighingsFilter filter, QList<WeighingEntity> weighings) override;
    QCoro::Task<WeighingsExportOutcome> exportToCsv(WeighingsFilter filter, QList<WeighingEntity> weighings) override;
    QCoro::Task<bool> openFolderOf(QString filePath) override;

private:
    QCoro::Task<WeighingsExportOutcome> _export(WeighingsExportFormat format, WeighingsFilter filter, QList<WeighingEntity> weighings);

    std::shared_ptr<IDocumentsDirectory> _documents;
    std::shared_ptr<IFileOpener> _opener;
    std::shared_ptr<Clock> _clock;
    std::shared_ptr<AppDatabase> _database;
};
