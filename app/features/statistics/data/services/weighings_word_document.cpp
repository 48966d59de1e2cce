/*
 * Builds the document as one HTML string, written strictly from top to bottom: head and styles,
 * titles, filters, summary, table, footnote and footer. The helpers only append to the string they
 * are given, so the order of the calls in html() is the order on the page. Each call of html()
 * builds the text anew from the stored filter, weighings and date and changes none of them. The
 * class names written for the summary and the statuses are the ones the style rules of _appendHead
 * select, so they must be renamed together.
 */
#include "features/statistics/data/services/weighings_word_document.h"

// Weighing journal
#include "features/weighings/domain/entities/manual_weight_mark.h"

#include "features/statistics/data/services/weighings_export_summary.h"
#include "features/statistics/data/services/weighings_export_texts.h"

namespace {

void appendLine(QString &html, const QString &line)
{
    html += line;
    html += QLatin1Char('\n');
}

// For fixed markup only: the lines are read as UTF-8 and appended without escaping.
void appendLines(QString &html, std::initializer_list<const char *> lines)
{
    for (const char *line : lines) {
        appendLine(html, QString::fromUtf8(line));
    }
}

// Value and label go in exactly as given, so a caller that passes free text must escape it first.
void appendSummaryItem(QString &html, const QString &value, const QString &label)
{
    appendLine(html, QStringLiteral("<div class=\"summary-item\"><div class=\"summary-value\">") + value
                         + QStringLiteral("</div><div class=\"summary-label\">") + label + QStringLiteral("</div></div>"));
}

QString statusClass(WeighingStatus status)
{
    // Without a default branch, a compiler can warn when a status is added to the enum and not
    // handled here. A weighing in progress leaves the switch and takes the pending class below.
    switch (status) {
    case WeighingStatus::completed:
        return QStringLiteral("status-completed");
    case WeighingStatus::cancelled:
        return QStringLiteral("status-cancelled");
    case WeighingStatus::inProgress:
        break;
    }
    return QStringLiteral("status-pending");
}

} // namespace

WeighingsWordDocument::WeighingsWordDocument(WeighingsFilter filter, QList<WeighingEntity> weighings, QDateTime generatedAt)
    : _filter(std::move(filter)), _weighings(std::move(weighings)), _generatedAt(std::move(generatedAt))
{
}

QString WeighingsWordDocument::escaped(const QString &text)
{
    QString result;
    // Enough when nothing is replaced; the string grows by itself when references make it longer.
    result.reserve(text.size());
    // Works in a single pass over the source, so the ampersand that a replacement brings in is
    // never escaped again. Characters outside the basic plane come as two UTF-16 units, which both
    // take the default branch and stay together.
    for (const QChar character : text) {
        switch (character.unicode()) {
        case '&':
            result += QStringLiteral("&amp;");
            break;
        case '<':
            result += QStringLiteral("&lt;");
            break;
        case '>':
            result += QStringLiteral("&gt;");
            break;
        case '"':
            result += QStringLiteral("&quot;");
            break;
        case '\'':
            result += QStringLiteral("&#39;");
            break;
        default:
            result += character;
        }
    }
    return result;
}

QString WeighingsWordDocument::html() const
{
    QString html;
    // An estimate that saves repeated reallocation: 2048 characters for the fixed parts and 320
    // for each weighing, so 100 weighings reserve 34048. A longer text still fits, as the string
    // grows.
    html.reserve(2048 + _weighings.size() * 320);
    _appendHead(html);
    appendLines(html, {"<body>", "<h1>Tarvelo</h1>", "<h2>Liste des pesees</h2>"});
    const QString filterText = WeighingsExportTexts::filterText(_filter);
    // Without filter text the whole block is left out, so no label stands alone.
    if (!filterText.isEmpty()) {
        appendLine(html, QStringLiteral("<div class=\"filters\"><strong>Filtres:</strong> ") + escaped(filterText) + QStringLiteral("</div>"));
    }
    _appendSummary(html);
    _appendTable(html);
    // Weighing journal: the footnote of the "(manuel)" marks.
    if (ManualWeightMark::anyShown(_weighings)) {
        appendLine(html, QStringLiteral("<div class=\"footnote\">") + escaped(ManualWeightMark::footnote) + QStringLiteral("</div>"));
    }
    appendLine(html, QStringLiteral("<div class=\"footer\">Genere le ") + WeighingsExportTexts::generationStamp(_generatedAt) + QStringLiteral("</div>"));
    appendLines(html, {"</body>", "</html>"});
    return html;
}

// Opens the html element and writes the complete head; html() opens the body and closes both. The
// declared charset must stay in step with utf8(), which encodes the text.
void WeighingsWordDocument::_appendHead(QString &html) const
{
    appendLines(html, {
                          "<html>",
                          "<head>",
                          "<meta charset=\"UTF-8\">",
                          "<style>",
                          "body { font-family: Arial, sans-serif; margin: 40px; }",
                          "h1 { color: #2e7d32; margin-bottom: 5px; }",
                          "h2 { color: #333; font-size: 16px; margin-top: 0; }",
                          ".filters { color: #666; font-size: 12px; margin-bottom: 20px; }",
                          ".summary { background: #e8f5e9; padding: 15px; border-radius: 8px; margin-bottom: 20px; }",
                          ".summary-item { display: inline-block; margin-right: 30px; text-align: center; }",
                          ".summary-value { font-size: 18px; font-weight: bold; color: #2e7d32; }",
                          ".summary-label { font-size: 11px; color: #666; }",
                          "table { width: 100%; border-collapse: collapse; margin-top: 20px; }",
                          "th { background: #2e7d32; color: white; padding: 10px; text-align: left; font-size: 12px; }",
                          "td { border-bottom: 1px solid #ddd; padding: 8px; font-size: 11px; }",
                          "tr:nth-child(even) { background: #f9f9f9; }",
                          ".status-completed { color: #2e7d32; }",
                          ".status-pending { color: #f57c00; }",
                          ".status-cancelled { color: #d32f2f; }",
                          ".footer { margin-top: 30px; font-size: 10px; color: #999; text-align: right; }",
                          "</style>",
                          "</head>",
                      });
}

// Writes the same six figures, in the same order and with the same labels, as
// WeighingsPdfLayout::_layOutSummary; a change to one needs the same change in the other, or the
// two exports differ.
void WeighingsWordDocument::_appendSummary(QString &html) const
{
    const WeighingsExportSummary summary = WeighingsExportSummary::of(_weighings);
    appendLine(html, QStringLiteral("<div class=\"summary\">"));
    appendSummaryItem(html, QString::number(summary.total), QStringLiteral("Total pesees"));
    appendSummaryItem(html, QString::number(summary.completed), QStringLiteral("Terminees"));
    appendSummaryItem(html, QString::number(summary.inProgress), QStringLiteral("En attente"));
    appendSummaryItem(html, QString::number(summary.cancelled), QStringLiteral("Annulees"));
    appendSummaryItem(html, WeighingsExportTexts::kilograms(summary.totalNetWeight) + QStringLiteral(" kg"), QStringLiteral("Poids total"));
    appendSummaryItem(html, WeighingsExportTexts::totalAmount(summary.totalAmount), QStringLiteral("Montant total"));
    appendLine(html, QStringLiteral("</div>"));
}

// The title row is fixed text and must keep the column order of TableRow, whose cells are read by
// index below. An empty list leaves a table with only its titles.
void WeighingsWordDocument::_appendTable(QString &html) const
{
    appendLines(html, {"<table>", "<tr><th>Code</th><th>Date</th><th>Client</th><th>Produit</th><th>Poids net</th><th>Statut</th><th>Montant (FCFA)</th></tr>"});
    for (const WeighingEntity &weighing : _weighings) {
        const WeighingsExportTexts::TableRow row = WeighingsExportTexts::tableRow(weighing);
        appendLine(html, QStringLiteral("<tr>"));
        // Code, date, client and product share one plain cell form and are escaped. The last three
        // columns are written one by one because each needs its own alignment or class.
        for (int column = 0; column < 4; ++column) {
            appendLine(html, QStringLiteral("<td>") + escaped(row[column]) + QStringLiteral("</td>"));
        }
        appendLine(html, QStringLiteral("<td style=\"text-align: right;\">") + row[4] + QStringLiteral("</td>"));
        // The colour class comes from the status value itself, not from the text shown in the
        // cell, so rewording the text leaves the colour alone.
        appendLine(html, QStringLiteral("<td class=\"") + statusClass(weighing.status) + QStringLiteral("\">") + row[5] + QStringLiteral("</td>"));
        appendLine(html, QStringLiteral("<td style=\"text-align: right;\">") + row[6] + QStringLiteral("</td>"));
        appendLine(html, QStringLiteral("</tr>"));
    }
    appendLine(html, QStringLiteral("</table>"));
}
