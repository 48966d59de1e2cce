#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QIODevice;
class QPainter;
class WeighingsPdfLayout;

// The PDF export: A4 portrait pages with the header (and the applied filters) and the footer
// "Genere le ... / Page n / N" on each, the summary box, then the table of weighings whose title
// row repeats on every page. Laid out first, then painted, so that each footer knows the number of
// pages. Can run on any thread.
class WeighingsPdfDocument {
public:
    WeighingsPdfDocument(WeighingsFilter filter, QList<WeighingEntity> weighings, QDateTime generatedAt);

    // None once the whole document is on the device; otherwise why not, in French.
    std::optional<QString> writeTo(QIODevice &device) const;
    // The number of pages the document takes.
    int pageCount() const;

private:
    void _paintPage(QPainter &painter, const WeighingsPdfLayout &layout, int page) const;
    void _paintHeader(QPainter &painter, const WeighingsPdfLayout &layout) const;
    void _paintSummary(QPainter &painter, const WeighingsPdfLayout &layout) const;
    void _paintTable(QPainter &painter, const WeighingsPdfLayout &layout, int page) const;
    void _paintFooter(QPainter &painter, const WeighingsPdfLayout &layout, int page) const;

    WeighingsFilter _filter;
    QList<WeighingEntity> _weighings;
    QDateTime _generatedAt;
};
