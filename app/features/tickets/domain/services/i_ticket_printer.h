#pragma once

#include "features/tickets/domain/entities/weighing_ticket.h"

#include <QString>

class QWidget;

// Sends a ticket to a printer the user chooses in the system's print dialog.
class ITicketPrinter {
public:
    // refused: the user chose to print into a file that is the database; nothing was written.
    enum class Outcome { printed, cancelled, failed, refused };

    virtual ~ITicketPrinter() = default;
    virtual Outcome print(const WeighingTicket &ticket, QWidget *parent) = 0;
};
