#pragma once

#include "core/utils/result.h"
#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"
#include "features/tickets/domain/entities/weighing_ticket.h"
#include "features/tickets/domain/services/i_ticket_printer.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppDatabase;
class Clock;
class IDocumentsDirectory;
class ITicketIssueRepository;
class IWeighingRepository;

// Issues the ticket of a completed weighing: prints it through the system's dialog or saves it as
// "ticket_<code>.pdf" in the documents directory. Every ticket handed out is recorded; any after
// the first carries "DUPLICATA". A print dialog closed without printing hands nothing out.
class WeighingTicketService {
public:
    struct Parts {
        std::shared_ptr<IWeighingRepository> weighings;
        std::shared_ptr<GetCompanySettingsUseCase> companySettings;
        std::shared_ptr<ITicketIssueRepository> issues;
        std::shared_ptr<ITicketPrinter> printer;
        std::shared_ptr<IDocumentsDirectory> documents;
        std::shared_ptr<Clock> clock;
        // The database, which no ticket file may overwrite; none in tests that write nowhere near it.
        std::shared_ptr<AppDatabase> database = nullptr;
    };

    explicit WeighingTicketService(Parts parts);

    // The ticket as it would be handed out now.
    QCoro::Task<Result<WeighingTicket>> prepare(qint64 weighingId);
    QCoro::Task<Result<ITicketPrinter::Outcome>> print(qint64 weighingId, std::optional<qint64> userId, QWidget *parent);
    // The path of the file written.
    QCoro::Task<Result<QString>> saveAsPdf(qint64 weighingId, std::optional<qint64> userId);

private:
    Parts _parts;
};
