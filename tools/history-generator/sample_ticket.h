#pragma once

#include "features/tickets/domain/entities/weighing_ticket_facts.h"

// The one sample ticket that the pictures and the tests show: the Daloa cooperative, the cocoa of
// Konan Éloïse « l'aînée », weighing 20261215-0001 (1250.5 kg in at 08:12, 410.5 kg typed by hand
// at 16:40, 840 kg net at 1 000 FCFA / kg), weighed by awa.traoré, the ticket made at 16:45.
WeighingTicketFacts sampleTicketFacts();
