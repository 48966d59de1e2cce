#pragma once

#include "features/tickets/domain/services/i_ticket_printer.h"

#include <functional>

class QPrinter;

// The station's printers through the system's print dialog; "print to PDF" is one of them, and
// its file may never be the database.
class SystemTicketPrinter : public ITicketPrinter {
public:
    // `databasePath` gives the database file when the dialog has been answered.
    explicit SystemTicketPrinter(std::function<QString()> databasePath = {});

    Outcome print(const WeighingTicket &ticket, QWidget *parent) override;

    // What the dialog starts from: the ticket's A5 page and its name.
    static void prepare(QPrinter &printer, const WeighingTicket &ticket);
    // Prints on the printer the dialog accepted. Printed only when the printer took the whole page:
    // a printer that cannot start (a file that cannot be written, a queue gone) or ends in error
    // gives failed.
    static Outcome printOn(QPrinter &printer, const WeighingTicket &ticket);
    // True when the printer, as the dialog left it, would write into the database file.
    static bool writesOnto(const QPrinter &printer, const QString &databasePath);

private:
    std::function<QString()> _databasePath;
};
