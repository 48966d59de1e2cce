/*
 * Measures the whole document before painting, so that painting only has to read positions. The
 * steps of of() run in a fixed order because each reads what earlier ones stored: the header sets
 * headerHeight and footerHeight, the summary sets summaryHeight, and the table step uses these
 * through contentBottom and tableTop to cap its rows. Pagination comes last and only adds up row
 * heights. Texts are measured with font metrics of the given device, so the figures hold for
 * painting at that device's resolution.
 */
#include "features/statistics/data/services/weighings_pdf_layout.h"

#include "core/utils/text_lines.h"
#include "features/statistics/data/services/weighings_export_summary.h"
#include "features/statistics/data/services/weighings_pdf_style.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <limits>
#include <numeric>

namespace Style = WeighingsPdfStyle;

namespace {

// The widths of single-line texts, measured once per distinct text: dates, weights, statuses and
// names repeat over a long history.
class AdvanceCache {
public:
    explicit AdvanceCache(const QFontMetricsF &metrics) : _metrics(metrics) {}
    // With cache false the text is measured directly and not stored, which keeps texts that rarely
    // repeat from filling the hash.
    double of(const QString &text, bool cache)
    {
        if (!cache) {
            return _metrics.horizontalAdvance(text);
        }
        auto found = _advances.constFind(text);
        if (found == _advances.constEnd()) {
            found = _advances.insert(text, _metrics.horizontalAdvance(text));
        }
        return found.value();
    }

private:
    // Held by reference, so the metrics must outlive the cache; in _layOutTable both are locals
    // and the metrics are declared first.
    const QFontMetricsF &_metrics;
    QHash<QString, double> _advances;
};

// Columns as wide as their content, stretched to fill the width; when the content is wider than
// the page, the figures (date, weight, status, amount) and the narrow texts keep their width and
// the widest texts share what is left (their text wraps). A figure is never broken.
std::array<double, WeighingsPdfLayout::columnCount> fitColumns(const std::array<double, WeighingsPdfLayout::columnCount> &natural, double width)
{
    std::array<double, WeighingsPdfLayout::columnCount> widths{};
    const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
    // Spare width is shared in proportion: widths of 100 and 300 on a page of 800 become 200 and
    // 600. The caller has added padding to each width, so total is above zero when it divides.
    if (total <= width) {
        for (std::size_t i = 0; i < natural.size(); ++i) {
            widths[i] = natural[i] * width / total;
        }
        return widths;
    }
    // Columns that may wrap wait here until their width is known; the others take their natural
    // width off the page first.
    std::vector<std::size_t> unsettled;
    double remaining = width;
    for (std::size_t i = 0; i < natural.size(); ++i) {
        if (Style::columnMayWrap[i]) {
            unsettled.push_back(i);
        } else {
            widths[i] = natural[i];
            remaining -= natural[i];
        }
    }
    // Each pass settles the columns that need no more than an equal share, which leaves more for
    // the rest. With 300 left and needs of 60, 150 and 200, the share is 100 and the 60 is
    // settled; 240 remain, the share becomes 120, both others exceed it and get 120 each. A pass
    // either removes at least one column or ends the loop.
    while (!unsettled.empty()) {
        const double share = remaining / double(unsettled.size());
        // Puts the columns wider than the share first, so that those from wide onwards are the
        // ones to settle.
        const auto wide = std::stable_partition(unsettled.begin(), unsettled.end(), [&](std::size_t i) { return natural[i] > share; });
        if (wide == unsettled.end()) {
            for (std::size_t i : unsettled) {
                widths[i] = share;
            }
            break;
        }
        for (auto it = wide; it != unsettled.end(); ++it) {
            widths[*it] = natural[*it];
            remaining -= natural[*it];
        }
        unsettled.erase(wide, unsettled.end());
    }
    return widths;
}

double wrappedHeight(const QString &text, const QFont &font, QPaintDevice *device, double width)
{
    // The line limit is the largest int so that the count covers the whole text; the height is
    // that count times the height of one line.
    return double(TextLines::fit(text, font, device, width, std::numeric_limits<int>::max()).size()) * QFontMetricsF(font, device).height();
}

double summaryItemWidth(const std::pair<QString, QString> &item, const QFontMetricsF &value, const QFontMetricsF &label)
{
    return std::max(value.horizontalAdvance(item.first), label.horizontalAdvance(item.second)) + Style::summaryItemGap;
}

} // namespace

WeighingsPdfLayout WeighingsPdfLayout::of(QPaintDevice *device, QSizeF area, const QStringList &criteria,
                                          const QList<WeighingEntity> &weighings)
{
    WeighingsPdfLayout layout;
    // Stored before the steps run: the header breaks its criteria at the area's width, and
    // contentBottom starts from its height.
    layout.area = area;
    layout.criteria = criteria;
    layout._layOutHeader(device);
    layout._layOutSummary(device, weighings);
    layout._layOutTable(device, weighings);
    layout._paginate();
    return layout;
}

double WeighingsPdfLayout::contentBottom() const
{
    // Valid only once _layOutHeader has set footerHeight. An area 778 high with a footer of 10
    // gives 778 - 10 - 8 = 760.
    return area.height() - footerHeight - Style::footerGap;
}

double WeighingsPdfLayout::tableTop(int page) const
{
    // Only page 0 carries the summary box, so tableTop(1) stands for every later page as well.
    return page == 0 ? headerHeight + summaryHeight + Style::summaryGap : headerHeight;
}

void WeighingsPdfLayout::_layOutHeader(QPaintDevice *device)
{
    titleLineHeight = std::max(QFontMetricsF(Style::titleFont(), device).height(), QFontMetricsF(Style::subtitleFont(), device).height());
    ruleY = titleLineHeight + Style::titleGap;
    headerHeight = ruleY + Style::ruleWidth + Style::titleGap;
    // The height reached so far becomes the top of the filters label, and headerHeight is then set
    // again below the last line of criteria.
    if (!criteria.isEmpty()) {
        filtersLabelY = headerHeight;
        const QFontMetricsF criterionMetrics(Style::criterionFont(), device);
        const double lineHeight = criterionMetrics.height();
        double x = 0;
        double y = filtersLabelY + QFontMetricsF(Style::filtersLabelFont(), device).height() + Style::filtersLabelGap;
        for (const QString &criterion : criteria) {
            // A criterion wider than the page is capped to the page width, so its rectangle stays
            // inside the area.
            const double width = std::min(criterionMetrics.horizontalAdvance(criterion), area.width());
            // The test on x keeps a criterion that already starts a line from leaving an empty
            // line above it. On a width of 500, a first criterion of 300 moves x to 316; a second
            // of 200 would end at 516 and goes to the next line.
            if (x > 0 && x + width > area.width()) {
                x = 0;
                y += lineHeight;
            }
            criterionRects.emplace_back(x, y, width, lineHeight);
            x += width + Style::criteriaSpacing;
        }
        // Here y is the top of the last line of criteria, so that line's own height is still to be
        // added.
        headerHeight = y + lineHeight + Style::filtersGap;
    }
    // Measured with the header because the table step needs it, through contentBottom, to know how
    // tall a row may be.
    footerHeight = QFontMetricsF(Style::footerFont(), device).height();
}

void WeighingsPdfLayout::_layOutSummary(QPaintDevice *device, const QList<WeighingEntity> &weighings)
{
    const WeighingsExportSummary summary = WeighingsExportSummary::of(weighings);
    summaryItems = {{
        {QString::number(summary.total), QStringLiteral("Total pesees")},
        {QString::number(summary.completed), QStringLiteral("Terminees")},
        {QString::number(summary.inProgress), QStringLiteral("En attente")},
        {QString::number(summary.cancelled), QStringLiteral("Annulees")},
        {WeighingsExportTexts::kilograms(summary.totalNetWeight) + QStringLiteral(" kg"), QStringLiteral("Poids total")},
        {WeighingsExportTexts::totalAmount(summary.totalAmount), QStringLiteral("Montant total")},
    }};
    const double inner = area.width() - 2 * Style::summaryPadding;
    const QFontMetricsF labelMetrics(Style::summaryLabelFont(), device);
    // Equal shares while every figure fits in one; otherwise each item as wide as it needs, with
    // a smaller value font while they do not fit together.
    summaryValueFont = Style::summaryValueFont();
    std::array<double, 6> natural{};
    // Tries 14 points, then half a point less each time, down to 8 at the latest. The test comes
    // after measuring, so natural always belongs to the font size that is kept.
    for (double size = summaryValueFont.pointSizeF();; size -= 0.5) {
        summaryValueFont.setPointSizeF(size);
        const QFontMetricsF valueMetrics(summaryValueFont, device);
        for (std::size_t i = 0; i < summaryItems.size(); ++i) {
            natural[i] = summaryItemWidth(summaryItems[i], valueMetrics, labelMetrics);
        }
        if (std::accumulate(natural.begin(), natural.end(), 0.0) <= inner || size <= Style::smallestSummaryValueSize) {
            break;
        }
    }
    const double share = inner / double(summaryItems.size());
    const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
    const bool equalShares = std::all_of(natural.begin(), natural.end(), [share](double width) { return width <= share; });
    for (std::size_t i = 0; i < summaryItems.size(); ++i) {
        // What is left over is split evenly. Widths of 120, 60, 60, 60, 80 and 100 in 500 exceed
        // the equal share of 83.3 at the first item, so each item gets its own width plus 20 / 6.
        // The maximum with 0 stops a shortfall from being taken off the items.
        summaryItemWidths[i] = equalShares ? share : natural[i] + std::max(0.0, inner - total) / double(summaryItems.size());
    }
    // Read after the loop, since the font may have been made smaller there.
    summaryValueHeight = QFontMetricsF(summaryValueFont, device).height();
    summaryHeight = Style::summaryPadding * 2 + summaryValueHeight + Style::summaryLabelGap + labelMetrics.height();
}

void WeighingsPdfLayout::_layOutTable(QPaintDevice *device, const QList<WeighingEntity> &weighings)
{
    const QFontMetricsF headerMetrics(Style::headerCellFont(), device);
    const QFontMetricsF dataMetrics(Style::dataCellFont(), device);
    const double padding = 2 * Style::cellPadding;

    std::array<double, columnCount> natural{};
    for (int column = 0; column < columnCount; ++column) {
        // The titles give the starting widths, so a column is measured at least as wide as its
        // title, and an empty list still yields a table header.
        natural[column] = headerMetrics.horizontalAdvance(Style::columnTitles[column]);
    }
    // The codes differ from row to row; every other column repeats its texts.
    AdvanceCache advances(dataMetrics);
    std::vector<std::array<float, columnCount>> &cellWidths = cellAdvances;
    cellWidths.resize(std::size_t(weighings.size()));
    dataAscent = dataMetrics.ascent();
    dataLineHeight = dataMetrics.height();
    for (qsizetype row = 0; row < weighings.size(); ++row) {
        const WeighingsExportTexts::TableRow texts = WeighingsExportTexts::tableRow(weighings[row]);
        for (int column = 0; column < columnCount; ++column) {
            const double width = advances.of(texts[column], column != 0);
            // Rounded to float here while natural keeps the double, so the stored width can come
            // back slightly larger; the comparison further down allows 0.01 for it.
            cellWidths[row][column] = float(width);
            natural[column] = std::max(natural[column], width);
        }
    }
    // A point to spare, so that a text measured to the exact width is never wrapped when drawn.
    for (double &width : natural) {
        width += padding + 1.0;
    }
    columnWidths = fitColumns(natural, area.width());

    headerRowHeight = Style::headerRowMinHeight;
    for (int column = 0; column < columnCount; ++column) {
        const double inner = columnWidths[column] - padding;
        // Only a title too wide for its column is broken into lines; the tallest title then sets
        // the height of the whole header row.
        const double height = headerMetrics.horizontalAdvance(Style::columnTitles[column]) > inner
                                  ? wrappedHeight(Style::columnTitles[column], Style::headerCellFont(), device, inner)
                                  : headerMetrics.height();
        headerRowHeight = std::max(headerRowHeight, height + padding);
    }

    // A row never runs over two pages; one taller than a whole page is cut at its foot.
    const double tallest = contentBottom() - tableTop(1) - headerRowHeight;
    // A line of 9 points with 10 of padding makes 19, which is raised to the minimum of 24.
    const double singleLine = std::max(Style::dataRowMinHeight, dataMetrics.height() + padding);
    rowHeights.assign(weighings.size(), float(singleLine));
    rowWraps.assign(weighings.size(), false);
    for (qsizetype row = 0; row < weighings.size(); ++row) {
        // Row texts are built again only for a row with a cell too wide for its column, and once
        // at most for that row.
        std::optional<WeighingsExportTexts::TableRow> texts;
        for (int column = 0; column < columnCount; ++column) {
            const double inner = columnWidths[column] - padding;
            if (cellWidths[row][column] <= inner + 0.01) {
                continue;
            }
            if (!texts) {
                texts = WeighingsExportTexts::tableRow(weighings[row]);
            }
            const double height = wrappedHeight((*texts)[column], Style::dataCellFont(), device, inner) + padding;
            // The tallest cell decides: three lines of 10 with 10 of padding make 40. Starting
            // from the single-line height, the row can grow but never exceeds tallest.
            rowHeights[row] = float(std::min(tallest, std::max<double>(rowHeights[row], height)));
            rowWraps[row] = true;
        }
    }
}

void WeighingsPdfLayout::_paginate()
{
    // Page 0 always starts at row 0, even when the list is empty.
    pageStarts.assign(1, 0);
    double y = tableTop(0) + headerRowHeight;
    const double bottom = contentBottom();
    for (std::size_t row = 0; row < rowHeights.size(); ++row) {
        const bool pageHasRows = qsizetype(row) > pageStarts.back();
        // A row that does not fit opens a new page if the current one already holds rows. The
        // first page may also be left without rows, because the summary box takes room there that
        // a later page has. On a later page still empty the row stays, as another page would offer
        // no more room.
        if (y + rowHeights[row] > bottom + 0.01 && (pageHasRows || pageStarts.size() == 1)) {
            pageStarts.push_back(qsizetype(row));
            y = tableTop(1) + headerRowHeight;
        }
        y += rowHeights[row];
    }
    // The closing entry lets page p hold the rows from pageStarts[p] up to, but not including,
    // pageStarts[p + 1]. Fifty rows broken at row 30 give 0, 30, 50 and two pages; an empty list
    // gives 0, 0 and one page.
    pageStarts.push_back(qsizetype(rowHeights.size()));
}
