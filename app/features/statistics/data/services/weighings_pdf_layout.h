#pragma once

#include "features/statistics/data/services/weighings_export_texts.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <array>
#include <vector>

class QPaintDevice;

// Where everything of the exported PDF goes, measured on the device that will be painted: the
// header repeated on every page (with the applied filters when there are some), the summary box
// on the first page, the table's column widths and row heights, and which rows each page holds.
// Coordinates are points from the top left corner inside the page margins.
class WeighingsPdfLayout {
public:
    static constexpr int columnCount = 7;

    // `area` is the page inside its margins; `criteria` the filter's texts ("Du: 01/01/2025"...).
    static WeighingsPdfLayout of(QPaintDevice *device, QSizeF area, const QStringList &criteria,
                                 const QList<WeighingEntity> &weighings);

    QSizeF area;
    double titleLineHeight = 0;
    double ruleY = 0;
    // Relative to the top of the page area; empty without filters.
    double filtersLabelY = 0;
    std::vector<QRectF> criterionRects;
    QStringList criteria;
    double headerHeight = 0;
    // The figures of the summary box with their labels, and the width each takes: as wide as the
    // widest figure needs, the value font made smaller only when the figures together would not fit.
    std::array<std::pair<QString, QString>, 6> summaryItems;
    std::array<double, 6> summaryItemWidths{};
    QFont summaryValueFont;
    double summaryValueHeight = 0;
    double summaryHeight = 0;
    double footerHeight = 0;
    std::array<double, columnCount> columnWidths{};
    double headerRowHeight = 0;
    // Width of each cell's text on one line, kept so that painting does not measure again.
    std::vector<std::array<float, columnCount>> cellAdvances;
    double dataAscent = 0;
    double dataLineHeight = 0;
    // Height of each row, and whether one of its cells wraps over several lines; a wrapped cell
    // shows as many lines as its row holds, the last cut with "…" when the text needs more.
    std::vector<float> rowHeights;
    std::vector<bool> rowWraps;
    // Index of the first row of each page, then the number of rows.
    std::vector<qsizetype> pageStarts;

    int pageCount() const { return int(pageStarts.size()) - 1; }
    double tableTop(int page) const;
    // The lowest point the table may reach: the footer stands below, at the foot of the area.
    double contentBottom() const;

private:
    void _layOutHeader(QPaintDevice *device);
    void _layOutSummary(QPaintDevice *device, const QList<WeighingEntity> &weighings);
    void _layOutTable(QPaintDevice *device, const QList<WeighingEntity> &weighings);
    void _paginate();
};
