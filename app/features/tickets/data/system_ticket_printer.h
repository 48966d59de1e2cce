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
    // True when the printer, as the dialog left it, would write into the database file.
    static bool writesOnto(const QPrinter &printer, const QString &databasePath);

private:
    std::function<QString()> _databasePath;
};
