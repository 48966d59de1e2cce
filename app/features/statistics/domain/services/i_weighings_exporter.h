#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// What came of an export: the document written (its path) and whether the system opened it, or
// the text of the step that failed (building, locating the directory, writing), in French.
struct WeighingsExportOutcome {
    std::optional<QString> failure;
    QString filePath;
    bool opened = false;

    static WeighingsExportOutcome failed(QString why) { return {std::move(why), {}, false}; }
};

// Turns the listed weighings, with the filter that listed them, into a document in the user's
// documents directory and opens it. The list tab calls it; WeighingsExportService is the one
// implementation.
class IWeighingsExporter {
public:
    virtual ~IWeighingsExporter() = default;
    virtual QCoro::Task<WeighingsExportOutcome> exportToPdf(WeighingsFilter filter, QList<WeighingEntity> weighings) = 0;
    virtual QCoro::Task<WeighingsExportOutcome> exportToWord(WeighingsFilter filter, QList<WeighingEntity> weighings) = 0;
    // The spreadsheet file (".csv").
    virtual QCoro::Task<WeighingsExportOutcome> exportToCsv(WeighingsFilter filter, QList<WeighingEntity> weighings) = 0;
    // Opens the folder that holds a written document, for when the document itself did not
    // open; false when that could not be done either.
    virtual QCoro::Task<bool> openFolderOf(QString filePath) = 0;
};
