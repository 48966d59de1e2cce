/*
 * Paints the weighings as a PDF in two passes. The first sets up the page and has
 * WeighingsPdfLayout compute sizes, row heights and page breaks; the second walks the pages and
 * draws header, summary, table and footer from those figures. The paint methods share one painter
 * and leave their font, pen and brush on it, so each sets what it needs before drawing. Layout and
 * painting have to use the same writer settings and fonts, or the measured positions no longer fit
 * the text.
 */
#include "features/statistics/data/services/weighings_pdf_document.h"

// Weighing journal
#include "features/weighings/domain/entities/manual_weight_mark.h"

#include "core/utils/text_lines.h"
#include "features/statistics/data/services/weighings_export_texts.h"
#include "features/statistics/data/services/weighings_pdf_layout.h"
#include "features/statistics/data/services/weighings_pdf_style.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace Style = WeighingsPdfStyle;

namespace {

// At 72 dots per inch one painter unit is one point, so layout figures serve as coordinates
// without conversion.
constexpr int pointsPerInch = 72;

void setUp(QPdfWriter &writer)
{
    writer.setResolution(pointsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(Style::margin, Style::margin, Style::margin, Style::margin), QPageLayout::Point));
    writer.setTitle(QStringLiteral("Liste des pesees"));
    writer.setCreator(QStringLiteral("Tarvelo"));
}

WeighingsPdfLayout layOut(QPdfWriter &writer, const WeighingsFilter &filter, const QList<WeighingEntity> &weighings)
{
    // The area inside the margins. The painter's origin is its top left corner, which is why the
    // drawing code starts at 0 and never adds the margin.
    const QSizeF area = writer.pageLayout().paintRect(QPageLayout::Point).size();
    return WeighingsPdfLayout::of(&writer, area, WeighingsExportTexts::criteria(filter, WeighingsExportTexts::DateLabels::withColon), weighings);
}

void drawText(QPainter &painter, const QFont &font, const QColor &colour, const QRectF &rect, int flags, const QString &text)
{
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
}

} // namespace

WeighingsPdfDocument::WeighingsPdfDocument(WeighingsFilter filter, QList<WeighingEntity> weighings, QDateTime generatedAt)
    : _filter(std::move(filter)), _weighings(std::move(weighings)), _generatedAt(std::move(generatedAt))
{
}

// Runs the layout without painting. The writer needs a device to exist, hence the buffer whose
// content is dropped.
int WeighingsPdfDocument::pageCount() const
{
    QBuffer discarded;
    discarded.open(QIODevice::WriteOnly);
    QPdfWriter writer(&discarded);
    setUp(writer);
    return layOut(writer, _filter, _weighings).pageCount();
}

std::optional<QString> WeighingsPdfDocument::writeTo(QIODevice &device) const
{
    QPdfWriter writer(&device);
    // Has to come before the layout, which measures with this writer and its resolution.
    setUp(writer);
    const WeighingsPdfLayout layout = layOut(writer, _filter, _weighings);
    // Declared after the writer and so destroyed before it: on an early return the painter ends
    // while its device still exists.
    QPainter painter;
    if (!painter.begin(&writer)) {
        return QStringLiteral("Creation du PDF impossible");
    }
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Beginning to paint already opens the first page, so a new one is asked for from the
        // second on. Index 1 is reported as page 2.
        if (page > 0 && !writer.newPage()) {
            return QStringLiteral("Creation de la page %1 du PDF impossible").arg(page + 1);
        }
        _paintPage(painter, layout, page);
    }
    // Ended by hand because the destructor would do the same without being able to report a
    // failure.
    if (!painter.end()) {
        return QStringLiteral("Ecriture du PDF impossible");
    }
    return std::nullopt;
}

void WeighingsPdfDocument::_paintPage(QPainter &painter, const WeighingsPdfLayout &layout, int page) const
{
    _paintHeader(painter, layout);
    if (page == 0) {
        _paintSummary(painter, layout);
    }
    _paintTable(painter, layout, page);
    _paintFooter(painter, layout, page);
}

void WeighingsPdfDocument::_paintHeader(QPainter &painter, const WeighingsPdfLayout &layout) const
{
    // Brand and document title share this one line, one aligned left and the other right.
    const QRectF titleLine(0, 0, layout.area.width(), layout.titleLineHeight);
    drawText(painter, Style::titleFont(), Style::green, titleLine, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarvelo"));
    drawText(painter, Style::subtitleFont(), Qt::black, titleLine, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Liste des pesees"));
    painter.fillRect(QRectF(0, layout.ruleY, layout.area.width(), Style::ruleWidth), Style::green);
    if (layout.criteria.isEmpty()) {
        return;
    }
    // Text is aligned to the top, so just the y of this rectangle matters; its height is merely
    // ample.
    drawText(painter, Style::filtersLabelFont(), Style::filtersGrey, QRectF(0, layout.filtersLabelY, layout.area.width(), layout.area.height()),
             Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Filtres appliques:"));
    painter.setFont(Style::criterionFont());
    painter.setPen(Qt::black);
    // Measured against the painter's device, so that widths are those of the PDF and not of the
    // screen.
    const QFontMetricsF metrics(Style::criterionFont(), painter.device());
    for (qsizetype i = 0; i < layout.criteria.size(); ++i) {
        const QRectF &rect = layout.criterionRects[std::size_t(i)];
        // The half point of slack keeps a text exactly as wide as its rectangle from being
        // shortened by a rounding difference.
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, metrics.elidedText(layout.criteria[i], Qt::ElideRight, rect.width() + 0.5));
    }
}

void WeighingsPdfDocument::_paintSummary(QPainter &painter, const WeighingsPdfLayout &layout) const
{
    const QRectF box(0, layout.headerHeight, layout.area.width(), layout.summaryHeight);
    painter.setPen(QPen(Style::summaryBorder, 1));
    painter.setBrush(Style::summaryFill);
    // A pen 1 point wide straddles its path, so the half-point inset keeps the whole border inside
    // the box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), Style::summaryRadius, Style::summaryRadius);
    // Cleared so that the fill does not carry over to later shapes drawn with the same painter.
    painter.setBrush(Qt::NoBrush);

    const QRectF inner = box.adjusted(Style::summaryPadding, Style::summaryPadding, -Style::summaryPadding, -Style::summaryPadding);
    double x = inner.left();
    // Each item is a pair, the value first and its label second, drawn one under the other in a
    // column of its measured width.
    for (std::size_t i = 0; i < layout.summaryItems.size(); ++i) {
        const double itemWidth = layout.summaryItemWidths[i];
        const QRectF valueRect(x, inner.top(), itemWidth, layout.summaryValueHeight);
        const double labelTop = valueRect.bottom() + Style::summaryLabelGap;
        drawText(painter, layout.summaryValueFont, Style::green, valueRect, Qt::AlignHCenter | Qt::AlignTop, layout.summaryItems[i].first);
        drawText(painter, Style::summaryLabelFont(), Style::labelGrey, QRectF(x, labelTop, itemWidth, inner.bottom() - labelTop),
                 Qt::AlignHCenter | Qt::AlignTop, layout.summaryItems[i].second);
        x += itemWidth;
    }
}

void WeighingsPdfDocument::_paintTable(QPainter &painter, const WeighingsPdfLayout &layout, int page) const
{
    // The page shows rows first up to but not including end, so pageStarts holds one entry more
    // than there are pages.
    const qsizetype first = layout.pageStarts[std::size_t(page)];
    const qsizetype end = layout.pageStarts[std::size_t(page) + 1];
    // A page without rows gets no table, except that an empty list still shows its title row on
    // the first page. With 30 weighings and starts 0, 0, 30, page 0 draws no table and page 1
    // draws all rows.
    if (first == end && !(page == 0 && _weighings.isEmpty())) {
        return;
    }
    const double top = layout.tableTop(page);
    const double width = layout.area.width();
    const double padding = Style::cellPadding;

    // Title row: white bold text on green.
    painter.fillRect(QRectF(0, top, width, layout.headerRowHeight), Style::green);
    painter.setFont(Style::headerCellFont());
    painter.setPen(Qt::white);
    double x = 0;
    for (int column = 0; column < WeighingsPdfLayout::columnCount; ++column) {
        const QRectF cell(x, top, layout.columnWidths[column], layout.headerRowHeight);
        // Titles may break inside a word, so a narrow column wraps its title instead of letting it
        // run into the next one.
        painter.drawText(cell.adjusted(padding, padding, -padding, -padding),
                         int(Style::columnAlignments[column]) | Qt::AlignVCenter | Qt::TextWrapAnywhere, Style::columnTitles[column]);
        x += layout.columnWidths[column];
    }

    // Data rows.
    painter.setFont(Style::dataCellFont());
    // Set once for all rows; a font or pen changed inside the loop would carry over to the cells
    // after it.
    painter.setPen(Qt::black);
    // The y of each horizontal line, whose last entry is where the next row starts. A top of 100,
    // a title row of 20 and rows of 15 and 30 give 100, 120, 135, 165.
    std::vector<double> rowLines{top, top + layout.headerRowHeight};
    for (qsizetype row = first; row < end; ++row) {
        const double rowTop = rowLines.back();
        // Row is an index into the whole list, not into the page, and the layout's per-row arrays
        // are indexed the same way.
        const double height = layout.rowHeights[std::size_t(row)];
        const bool wraps = layout.rowWraps[std::size_t(row)];
        const WeighingsExportTexts::TableRow texts = WeighingsExportTexts::tableRow(_weighings[row]);
        x = 0;
        for (int column = 0; column < WeighingsPdfLayout::columnCount; ++column) {
            const QRectF cell = QRectF(x, rowTop, layout.columnWidths[column], height).adjusted(padding, padding, -padding, -padding);
            if (wraps) {
                // The lines the row holds; a cell cut at the row's foot ends with "…".
                const int room = std::max(1, int((cell.height() + 0.01) / layout.dataLineHeight));
                // Room is the number of whole lines that fit, at least one. The 0.01 absorbs
                // rounding: a height of 35.999 with lines of 12 gives 3, not 2.
                const QStringList lines = TextLines::fit(texts[column], Style::dataCellFont(), painter.device(), cell.width(), room);
                const Qt::Alignment alignment(Style::columnAlignments[column]);
                for (qsizetype line = 0; line < lines.size(); ++line) {
                    painter.drawText(QRectF(cell.left(), cell.top() + double(line) * layout.dataLineHeight, cell.width(), layout.dataLineHeight),
                                     (alignment | Qt::AlignVCenter).toInt(), lines[line]);
                }
            } else {
                // On one line: placed from the width measured while laying out, which is much
                // quicker than letting the painter lay each text out again.
                const double advance = layout.cellAdvances[std::size_t(row)][std::size_t(column)];
                const Qt::Alignment alignment(Style::columnAlignments[column]);
                // In a cell from 0 to 100, a text 40 wide starts at 60 when right-aligned, 30 when
                // centred and 0 otherwise.
                const double left = alignment & Qt::AlignRight     ? cell.right() - advance
                                    : alignment & Qt::AlignHCenter ? cell.left() + (cell.width() - advance) / 2
                                                                   : cell.left();
                // Drawing at a point takes the baseline, not the top of the text. A cell 20 high
                // with a line of 12 and an ascent of 9 puts it at 4 + 9 = 13 below the cell's top.
                const double baseline = cell.top() + (cell.height() - layout.dataLineHeight) / 2 + layout.dataAscent;
                painter.drawText(QPointF(left, baseline), texts[column]);
            }
            x += layout.columnWidths[column];
        }
        rowLines.push_back(rowTop + height);
    }

    // A 1-point black line around and between all cells.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // The grid comes last so that its lines lie over the green title row, and it stops at the foot
    // of the last row on this page.
    const double bottom = rowLines.back();
    for (double y : rowLines) {
        painter.drawLine(QPointF(0, y), QPointF(width, y));
    }
    x = 0;
    // The left edge is drawn here; the loop then draws the right edge of each column, the last of
    // which closes the table.
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    for (double columnWidth : layout.columnWidths) {
        x += columnWidth;
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
}

void WeighingsPdfDocument::_paintFooter(QPainter &painter, const WeighingsPdfLayout &layout, int page) const
{
    // The date, the footnote and the page number share this line at the foot of the area, told
    // apart by alignment alone.
    const QRectF line(0, layout.area.height() - layout.footerHeight, layout.area.width(), layout.footerHeight);
    drawText(painter, Style::footerFont(), Style::labelGrey, line, Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Genere le ") + WeighingsExportTexts::generationStamp(_generatedAt));
    drawText(painter, Style::footerFont(), Style::labelGrey, line, Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Page %1 / %2").arg(page + 1).arg(layout.pageCount()));
    // Weighing journal: the footnote of the "(manuel)" marks.
    if (ManualWeightMark::anyShown(_weighings)) {
        // The test covers the whole list, so the footnote appears on every page or on none, even
        // where a page's own rows carry no mark.
        drawText(painter, Style::footerFont(), Style::labelGrey, line, Qt::AlignHCenter | Qt::AlignVCenter, ManualWeightMark::footnote);
    }
}
