#pragma once

#include <QString>

// The kinds of exported document: a PDF, an HTML page saved as ".doc" for word processors, or a
// CSV file for spreadsheets.
enum class WeighingsExportFormat { pdf, word, csv };

inline QString extensionOf(WeighingsExportFormat format)
{
    switch (format) {
    case WeighingsExportFormat::pdf: return QStringLiteral(".pdf");
    case WeighingsExportFormat::csv: return QStringLiteral(".csv");
    case WeighingsExportFormat::word: break;
    }
    return QStringLiteral(".doc");
}
