#pragma once

#include "features/tickets/domain/entities/weighing_ticket.h"

#include <QFont>
#include <QSizeF>

class QPainter;
class QRectF;

// Lays a ticket out on one A5 page. The painter works in points from the top left corner of the
// printable area, whatever the device: a PDF writer at 72 dpi or a printer at its own resolution.
class WeighingTicketPainter {
public:
    // A5 portrait less the margins, in points.
    static constexpr double margin = 28.0;
    static QSizeF printableArea();

    WeighingTicketPainter(QPainter &painter, QSizeF area);
    void paint(const WeighingTicket &ticket);

private:
    void paintCompany(const WeighingTicket &ticket);
    void paintDuplicateMark();
    void paintTitle(const WeighingTicket &ticket);
    void paintLines(const QList<TicketLine> &lines, double labelWidth, int pointSize);
    void paintWeightsBox(const QList<TicketLine> &lines);
    void paintTrace(const WeighingTicket &ticket);
    void paintSignatureAndFooter(const WeighingTicket &ticket);
    void rule();
    double textBlock(const QRectF &rect, const QFont &font, int flags, const QString &text);

    QPainter &_painter;
    QSizeF _area;
    double _y = 0;
};
