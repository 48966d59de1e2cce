#pragma once

#include "features/tickets/domain/entities/weighing_ticket.h"
#include "features/tickets/domain/entities/weighing_ticket_facts.h"

// Turns the facts of a weighing into the texts of its ticket. A field never filled in prints "-",
// so a blank on the paper is never mistaken for a field left out of the ticket.
class WeighingTicketBuilder {
public:
    static inline const QString manualMark = QStringLiteral(" (manuel)");
    static inline const QString manualFootnote = QStringLiteral("(manuel) : poids saisi a la main, non lu sur la bascule");
    static inline const QString duplicateMark = QStringLiteral("DUPLICATA");

    static WeighingTicket build(const WeighingTicketFacts &facts);

    // Kilograms with the three decimals the scale shows: 1250.5 gives "1250.500 kg".
    static QString weightText(const std::optional<double> &kilograms);

private:
    static QStringList companyLines(const std::optional<CompanySettingsEntity> &company);
    static QList<TicketLine> details(const WeighingEntity &weighing);
    static QList<TicketLine> weights(const WeighingTicketFacts &facts);
};
