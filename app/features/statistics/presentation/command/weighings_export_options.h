#pragma once

#include "features/statistics/data/services/weighings_export_format.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QString>
#include <QStringList>

// The options of "tarvelo export", read from what follows the word "export":
//   --format pdf|doc|csv --output FILE [--du dd/MM/yyyy] [--au dd/MM/yyyy] [--client NAME]
//   [--produit NAME] [--statut terminee|en_cours|annulee] [--database FILE]
// Each option takes its value as the next argument or after "=" (--du=01/01/2025).
struct WeighingsExportOptions {
    WeighingsExportFormat format = WeighingsExportFormat::pdf;
    QString outputPath;
    // Empty: the application's own database, "tarvelo.db" in the documents directory.
    QString databasePath;
    WeighingsFilter filter;
    // Set when the options cannot be used: what is wrong, in French.
    QString error;

    static WeighingsExportOptions parse(const QStringList &arguments);
    static QString usage();
};
