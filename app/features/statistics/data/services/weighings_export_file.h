#pragma once

#include "features/statistics/data/services/weighings_export_format.h"
#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Writes an exported document to a file. The document goes to a temporary file beside it, which
// replaces the file only once complete: a failure leaves no half-written document and any earlier
// file of that name as it was. A target that is the database at `databasePath` (under any name)
// is refused before anything is written. Can run on any thread.
class WeighingsExportFile {
public:
    // None once the file holds the document; otherwise why not, in French.
    static std::optional<QString> write(WeighingsExportFormat format, const QString &filePath, const WeighingsFilter &filter,
                                        const QList<WeighingEntity> &weighings, const QDateTime &generatedAt,
                                        const QString &databasePath = {});
};
