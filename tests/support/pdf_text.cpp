#include "support/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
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
    return PdfText::page(filePath, page).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
