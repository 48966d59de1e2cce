#include "features/tickets/data/system_ticket_printer.h"

#include "core/utils/database_write_guard.h"
#include "features/tickets/data/weighing_ticket_painter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

SystemTicketPrinter::SystemTicketPrinter(std::function<QString()> databasePath) : _databasePath(std::move(databasePath)) {}

bool SystemTicketPrinter::writesOnto(const QPrinter &printer, const QString &databasePath)
{
    return DatabaseWriteGuard::refusalFor(printer.outputFileName(), databasePath).has_value();
}

ITicketPrinter::Outcome SystemTicketPrinter::print(const WeighingTicket &ticket, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const double margin = WeighingTicketPainter::margin;
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Point));
    printer.setDocName(QStringLiteral("Ticket de pesee ") + ticket.code);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer le ticket"));
    if (dialog.exec() != QDialog::Accepted) {
        return Outcome::cancelled;
    }
    if (_databasePath && writesOnto(printer, _databasePath())) {
        return Outcome::refused;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return Outcome::failed;
    }
    // The painter lays the ticket out in points; the printer counts in its own dots.
    const double dotsPerPoint = printer.resolution() / 72.0;
    painter.scale(dotsPerPoint, dotsPerPoint);
    WeighingTicketPainter(painter, printer.pageLayout().paintRect(QPageLayout::Point).size()).paint(ticket);
    return painter.end() ? Outcome::printed : Outcome::failed;
}
