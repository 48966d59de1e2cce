#pragma once

#include "features/tickets/domain/entities/weighing_ticket.h"

#include <QFont>
#include <QSizeF>
#include <QStringList>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QRectF;

// Lays a ticket out on one page. It works in points from the top left corner of the printable
// area, whatever the device: a PDF writer or a printer at its own resolution (the fonts are sized
// in the painter's units, so the device's resolution never scales them a second time). Every
// value is cut with "…" to a few lines, fewer when the page would overflow, so that the
// signature and the "Edite le" footer always stand at the foot of the one page.
class WeighingTicketPainter {
public:
    static constexpr double margin = 28.0;
    // A5 portrait with the ticket's margins.
    static QPageLayout pageLayout();
    // On a device the painter has begun; the painter's state is kept.
    static void paintOn(QPainter &painter, const QPagedPaintDevice &device, const WeighingTicket &ticket);

private:
    WeighingTicketPainter(QPainter &painter, QSizeF area, int maximumLines, bool drawing);
    // The height the ticket's body takes above the signature.
    double paint(const WeighingTicket &ticket);
    void paintCompany(const WeighingTicket &ticket);
    void paintDuplicateMark();
    void paintTitle(const WeighingTicket &ticket);
    void paintLines(const QList<TicketLine> &lines, double labelWidth, int pointSize);
    void paintWeightsBox(const QList<TicketLine> &lines);
    void paintTrace(const WeighingTicket &ticket);
    void paintSignatureAndFooter(const WeighingTicket &ticket);
    void rule();
    QStringList fit(const QString &text, const QFont &font, double width, int maximumLines) const;
    // Draws the lines from the rectangle's top, each in the rectangle's width, and gives their height.
    double textLines(const QRectF &rect, const QFont &font, Qt::Alignment alignment, const QStringList &lines);

    QPainter &_painter;
    QSizeF _area;
    int _maximumLines;
    bool _drawing;
    double _y = 0;
};
