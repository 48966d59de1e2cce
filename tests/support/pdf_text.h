#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// What poppler reads from a PDF file: its number of pages, and the text of a page in the order it
// was drawn (pdftotext -raw), one line per table row.
namespace PdfText {
int pageCount(const QString &filePath);
QString page(const QString &filePath, int page);
QStringList pageLines(const QString &filePath, int page);

// A word of a page where poppler places it (pdftotext -bbox), in points from the page's top left.
struct Word {
    QString text;
    QRectF box;
};
QList<Word> pageWords(const QString &filePath, int page);
QSizeF pageSize(const QString &filePath, int page);
// "first over second" for each two words drawn over each other; pdftotext alone reads such
// overprinted texts whole.
QStringList overprinted(const QList<Word> &words);
} // namespace PdfText
