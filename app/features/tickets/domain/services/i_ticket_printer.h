#pragma once

#include "features/tickets/domain/entities/weighing_ticket.h"

#include <QString>

class QWidget;

// Sends a ticket to a printer the user chooses in the system's print dialog.
class ITicketPrinter {
public:
    enum class Outcome { printed, cancelled, failed };

    virtual ~ITicketPrinter() = default;
    virtual Outcome print(const WeighingTicket &ticket, QWidget *parent) = 0;
};
