/*
 * Takes one ticket through the system print dialog and reports the end as an Outcome. The page and
 * document name go into the QPrinter first, the dialog then edits that same printer, and painting
 * starts only once the answer is accepted and the output file has been checked.
 */
#include "features/tickets/data/system_ticket_printer.h"

#include "core/utils/database_write_guard.h"
#include "features/tickets/data/weighing_ticket_painter.h"

#include <QPageLayout>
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
    prepare(printer, ticket);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimer le ticket"));
    if (dialog.exec() != QDialog::Accepted) {
        return Outcome::cancelled;
    }
    // The output file is settled only when the dialog closes, so it is checked here, before
    // printOn opens the device. An empty function is skipped, since calling one throws.
    if (_databasePath && writesOnto(printer, _databasePath())) {
        return Outcome::refused;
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
    // end() finishes the job, so the printer's state is read after it to include an error raised
    // that late.
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error ? Outcome::printed : Outcome::failed;
}
