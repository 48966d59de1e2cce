#include "features/tickets/data/system_ticket_printer.h"

#include "features/tickets/data/weighing_ticket_painter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

ITicketPrinter::Outcome SystemTicketPrinter::print(const WeighingTicket &ticket, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    prepare(printer, ticket);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer le ticket"));
    if (dialog.exec() != QDialog::Accepted) {
        return Outcome::cancelled;
    }
    return printOn(printer, ticket);
}

void SystemTicketPrinter::prepare(QPrinter &printer, const WeighingTicket &ticket)
{
    printer.setPageLayout(WeighingTicketPainter::pageLayout());
    printer.setDocName(QStringLiteral("Ticket de pesee ") + ticket.code);
}

ITicketPrinter::Outcome SystemTicketPrinter::printOn(QPrinter &printer, const WeighingTicket &ticket)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        return Outcome::failed;
    }
    WeighingTicketPainter::paintOn(painter, printer, ticket);
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error ? Outcome::printed : Outcome::failed;
}
