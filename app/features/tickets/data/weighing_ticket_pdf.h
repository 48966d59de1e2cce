#pragma once

#include "features/tickets/domain/entities/weighing_ticket.h"

#include <QString>

#include <optional>

class QIODevice;

// The ticket as a one-page A5 PDF document.
class WeighingTicketPdf {
public:
    // None once written; otherwise why not, in French.
    static std::optional<QString> writeTo(const WeighingTicket &ticket, QIODevice &device);
    // Through a temporary file beside it, so that a failure leaves no half-written ticket; a file
    // that is the database at `databasePath` (under any name) is refused.
    static std::optional<QString> save(const WeighingTicket &ticket, const QString &filePath, const QString &databasePath = {});
    // "ticket_<code>.pdf", the code's characters that could change the folder replaced by "_".
    static QString fileName(const QString &weighingCode);
};
