/*
 * Has pdftoppm draw one page into a temporary folder, then measures such pictures pixel by pixel.
 * The measuring functions read one byte per pixel, so they need pictures in the 8-bit grey format
 * that page() returns.
 */
#include "support/pdf_picture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

QImage PdfPicture::page(const QString &filePath, int page, int dotsPerInch)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                                               QString::number(dotsPerInch), QStringLiteral("-f"), number, QStringLiteral("-l"), number, filePath, prefix});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftoppm failed on " << filePath.toStdString() << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    // With -singlefile the page number stays out of the file name, so the prefix plus ".png" is
    // the whole path. The picture is loaded before the folder is deleted on return.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

QRect PdfPicture::inkBounds(const QImage &picture)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *line = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            if (line[x] < 250) {
                // Uniting with a null rectangle gives the other one, so the first ink pixel starts
                // the bounds and a blank page returns a null rectangle.
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

qsizetype PdfPicture::differingPixels(const QImage &first, const QImage &second, int tolerance)
{
    if (first.size() != second.size()) {
        return qsizetype(std::max(first.width() * first.height(), second.width() * second.height()));
    }
    qsizetype count = 0;
    for (int y = 0; y < first.height(); ++y) {
        const uchar *a = first.constScanLine(y);
        const uchar *b = second.constScanLine(y);
        for (int x = 0; x < first.width(); ++x) {
            // A difference equal to the tolerance does not count: with 10, levels 200 and 210
            // match, 200 and 211 differ.
            count += std::abs(int(a[x]) - int(b[x])) > tolerance ? 1 : 0;
        }
    }
    return count;
}
