#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// A PDF page as poppler draws it (pdftoppm, grey levels), to compare layouts: where the ink lies
// and how many pixels two pages differ by.
namespace PdfPicture {
QImage page(const QString &filePath, int page, int dotsPerInch);
// The smallest rectangle holding every pixel darker than white (a fill counts as ink).
QRect inkBounds(const QImage &picture);
// Pixels whose grey levels differ by more than the tolerance; pictures of different sizes differ everywhere.
qsizetype differingPixels(const QImage &first, const QImage &second, int tolerance);
} // namespace PdfPicture
