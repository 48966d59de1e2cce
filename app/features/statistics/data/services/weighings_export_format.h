#pragma once

#include <QString>

// The two kinds of exported document: a PDF, or an HTML page saved as ".doc" for word processors.
enum class WeighingsExportFormat { pdf, word };

inline QString extensionOf(WeighingsExportFormat format)
{
    return format == WeighingsExportFormat::pdf ? QStringLiteral(".pdf") : QStringLiteral(".doc");
}
