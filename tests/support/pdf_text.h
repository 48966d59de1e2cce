#pragma once

#include <QString>
#include <QStringList>

// What poppler reads from a PDF file: its number of pages, and the text of a page in the order it
// was drawn (pdftotext -raw), one line per table row.
namespace PdfText {
int pageCount(const QString &filePath);
QString page(const QString &filePath, int page);
QStringList pageLines(const QString &filePath, int page);
} // namespace PdfText
