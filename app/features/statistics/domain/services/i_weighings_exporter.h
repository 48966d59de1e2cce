#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Turns the listed weighings, with the filter that listed them, into a document in the user's
// documents directory and opens it. The list tab calls it; WeighingsExportService is the one
// implementation.
class IWeighingsExporter {
public:
    virtual ~IWeighingsExporter() = default;
    // None when the document was written and handed to the system to open; otherwise the text of
    // the step that failed (building, locating the directory, writing), in French.
    virtual QCoro::Task<std::optional<QString>> exportToPdf(WeighingsFilter filter, QList<WeighingEntity> weighings) = 0;
    virtual QCoro::Task<std::optional<QString>> exportToWord(WeighingsFilter filter, QList<WeighingEntity> weighings) = 0;
    // The spreadsheet file (".csv").
    virtual QCoro::Task<std::optional<QString>> exportToCsv(WeighingsFilter filter, QList<WeighingEntity> weighings) = 0;
};
