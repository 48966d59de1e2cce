/*
 * Registers what issuing a weighing ticket needs: the issue repository built on the database, the
 * printer, and the service that joins them with objects registered elsewhere. The lambdas look
 * their dependencies up when they run, so those registrations must exist by the time the service
 * is resolved.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "core/platform/documents_directory.h"
#include "core/platform/platform_services.h"
#include "core/utils/clock.h"
#include "features/tickets/data/services/weighing_ticket_service.h"
#include "features/tickets/data/system_ticket_printer.h"
#include "features/tickets/data/ticket_issue_repository.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

void wiring::_initTicketsFeature()
{
    registerSingleOn<ITicketIssueRepository, TicketIssueRepository, AppDatabase>();
    // The printer receives a callback instead of a path, so the database is looked up and its path
    // read only when that callback is invoked.
    sl.registerSingle<ITicketPrinter>(
        [] { return std::make_shared<SystemTicketPrinter>([] { return sl.get<AppDatabase>()->resolvedFilePath(); }); });
    sl.registerPerRequest<WeighingTicketService>([] {
        // Parts is filled by position, so these values must follow the order of its members.
        return std::make_shared<WeighingTicketService>(WeighingTicketService::Parts{
            sl.get<IWeighingRepository>(), sl.get<GetCompanySettingsUseCase>(), sl.get<ITicketIssueRepository>(), sl.get<ITicketPrinter>(),
            PlatformServices::instance().documentsDirectory(), sl.get<Clock>(), sl.get<AppDatabase>()});
    });
}
