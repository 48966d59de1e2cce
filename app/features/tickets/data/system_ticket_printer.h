#pragma once

#include "features/tickets/domain/services/i_ticket_printer.h"

// The station's printers through the system's print dialog; "print to PDF" is one of them.
class SystemTicketPrinter : public ITicketPrinter {
public:
    Outcome print(const WeighingTicket &ticket, QWidget *parent) override;
};
