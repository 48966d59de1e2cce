/*
 * Turns a list of weighings into semicolon-separated text with a title row and one row per
 * weighing. fields formats the values of a row, appendRow quotes and joins them, and utf8 encodes
 * the result for a file. Missing values become empty cells, so the columns stay aligned. Numbers
 * are written with a decimal comma, which is why the comma cannot be the separator.
 */
#include "features/statistics/data/services/weighings_csv_document.h"

#include "features/weighings/domain/entities/amount_payable.h"
#include "features/weighings/domain/entities/weighing_status.h"

#include <QLocale>

namespace {

const QString separator = QStringLiteral(";");
const QString lineEnd = QStringLiteral("\r\n");

QString date(const std::optional<QDateTime> &moment)
{
    return moment ? moment->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

// Expects a number formatted with a point and without thousands separators, as number and
// shortestNumber produce it.
QString withDecimalComma(QString text)
{
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

void appendRow(QString &text, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        // Quoting is done here, once, for titles and values alike; fields must therefore return
        // unquoted text, or its quotes would be doubled.
        text += WeighingsCsvDocument::quoted(fields[i]);
    }
    text += lineEnd;
}

} // namespace

WeighingsCsvDocument::WeighingsCsvDocument(QList<WeighingEntity> weighings) : _weighings(std::move(weighings)) {}

// Titles and fields are matched by position only: a column added, moved or removed here needs the
// same change in fields.
QStringList WeighingsCsvDocument::columnTitles()
{
    return {QStringLiteral("Code"),
            QStringLiteral("Date 1ere pesee"),
            QStringLiteral("Date 2eme pesee"),
            QStringLiteral("Client"),
            QStringLiteral("Produit"),
            QStringLiteral("Contenant"),
            QStringLiteral("Immatriculation"),
            QStringLiteral("Poids 1ere pesee (kg)"),
            QStringLiteral("Poids 2eme pesee (kg)"),
            QStringLiteral("Poids net (kg)"),
            QStringLiteral("Refraction (%)"),
            QStringLiteral("Poids apres refraction (kg)"),
            QStringLiteral("Prix unitaire (FCFA)"),
            QStringLiteral("Unite"),
            QStringLiteral("Montant (FCFA)"),
            QStringLiteral("Statut"),
            QStringLiteral("Motif d'annulation"),
            QStringLiteral("Utilisateur")};
}

QStringList WeighingsCsvDocument::fields(const WeighingEntity &weighing)
{
    // An amount that cannot be given leaves its cell empty rather than showing 0.
    const std::optional<qint64> amount = AmountPayable::of(weighing);
    return {plainText(weighing.weighingCode),
            date(weighing.weighingDate1),
            date(weighing.weighingDate2),
            plainText(weighing.farmerName),
            plainText(weighing.productName),
            plainText(weighing.container),
            plainText(weighing.licensePlate),
            number(weighing.weight1, 3),
            number(weighing.weight2, 3),
            number(weighing.netWeight, 3),
            shortestNumber(weighing.refraction),
            number(AmountPayable::payableWeight(weighing), 3),
            shortestNumber(weighing.productPrice),
            plainText(weighing.productUnit),
            amount ? QString::number(*amount) : QString(),
            WeighingStatuses::label(weighing.status),
            plainText(weighing.cancellationReason),
            plainText(weighing.userName)};
}

QString WeighingsCsvDocument::text() const
{
    QString text;
    // A rough size guess that saves reallocations; longer text still fits.
    text.reserve(256 + _weighings.size() * 200);
    appendRow(text, columnTitles());
    for (const WeighingEntity &weighing : _weighings) {
        appendRow(text, fields(weighing));
    }
    return text;
}

QByteArray WeighingsCsvDocument::utf8() const
{
    // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding and show accented letters correctly. They must come first in the file.
    return QByteArray("\xEF\xBB\xBF") + text().toUtf8();
}

QString WeighingsCsvDocument::quoted(const QString &field)
{
    const bool needsQuotes = field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
                             || field.contains(QLatin1Char('\r'));
    if (!needsQuotes) {
        return field;
    }
    // Inner quotes are doubled before the outer pair is added; the other way round would double
    // the outer ones too. The field a;"b becomes "a;""b".
    QString inner = field;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Marks free text that a spreadsheet could take for a formula with a leading apostrophe: =A1
// becomes '=A1. It is meant for text only, since a negative number passed through it would turn
// into text.
QString WeighingsCsvDocument::plainText(const std::optional<QString> &text)
{
    if (!text || text->isEmpty()) {
        return QString();
    }
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    return formulaStarts.contains(text->front()) ? QLatin1Char('\'') + *text : *text;
}

QString WeighingsCsvDocument::number(const std::optional<double> &value, int decimals)
{
    return value ? withDecimalComma(QString::number(*value, 'f', decimals)) : QString();
}

QString WeighingsCsvDocument::shortestNumber(const std::optional<double> &value)
{
    // Gives the fewest digits that still identify the value, without an exponent: 2.5 becomes 2,5
    // and 1500 stays 1500. The C locale guarantees a point for withDecimalComma to replace and
    // adds no thousands separators.
    return value ? withDecimalComma(QLocale::c().toString(*value, 'f', QLocale::FloatingPointShortest)) : QString();
}
