/*
 * Runs poppler's command-line tools and parses what they print. A failed run adds a test failure
 * and yields an empty string, which the readers turn into -1, an empty text or list, or an invalid
 * size, so a caller still gets a value. Text comes from pdftotext's raw mode, while word boxes and
 * the page size are matched out of its -bbox markup.
 */
#include "support/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also makes waitForFinished return false, so a missing tool
    // is reported here too.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed on " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

int PdfText::pageCount(const QString &filePath)
{
    // The multiline option lets ^ and $ match at each line of the output, not only at its two
    // ends.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(run(QStringLiteral("pdfinfo"), {filePath}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString PdfText::page(const QString &filePath, int page)
{
    const QString number = QString::number(page);
    // pdftotext ends each page with a form feed.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"), number,
                                             QStringLiteral("-l"), number, filePath, QStringLiteral("-")})
        .remove(QLatin1Char('\f'));
}

QStringList PdfText::pageLines(const QString &filePath, int page)
{
    // Blank lines are dropped, so an index into the result counts only lines that hold something.
    return PdfText::page(filePath, page).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

QString boxes(const QString &filePath, int page)
{
    const QString number = QString::number(page);
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, filePath,
                                             QStringLiteral("-")});
}

} // namespace

QList<PdfText::Word> PdfText::pageWords(const QString &filePath, int page)
{
    // The five groups are the left, top, right and bottom edges, then the text as it stands in the
    // markup, entities included.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto matches = word.globalMatch(boxes(filePath, page)); matches.hasNext();) {
        const QRegularExpressionMatch found = matches.next();
        words.append({found.captured(5), QRectF(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                                                QPointF(found.captured(3).toDouble(), found.captured(4).toDouble()))});
    }
    return words;
}

QSizeF PdfText::pageSize(const QString &filePath, int page)
{
    static const QRegularExpression size(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const QRegularExpressionMatch found = size.match(boxes(filePath, page));
    return found.hasMatch() ? QSizeF(found.captured(1).toDouble(), found.captured(2).toDouble()) : QSizeF();
}

QStringList PdfText::overprinted(const QList<Word> &words)
{
    QStringList found;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Starting after i takes each pair once and never compares a word with itself.
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            // Lines set close together may touch: a third of a line's height in common is a word drawn over another.
            const QRectF common = words[i].box.intersected(words[j].box);
            // The smaller height sets the limit: for boxes 10 and 12 points high it is 3, so 4
            // points in common are reported and 2 are not. Boxes that do not meet have an empty
            // intersection and fail the width test.
            if (common.width() > 1.0 && common.height() > 0.3 * std::min(words[i].box.height(), words[j].box.height())) {
                found << words[i].text + QStringLiteral(" over ") + words[j].text;
            }
        }
    }
    return found;
}
