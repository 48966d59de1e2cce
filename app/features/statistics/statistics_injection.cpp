#include "core/dependencies/injection_container.h"

#include "core/common/app_page_registry.h"
#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "core/dependencies/service_locator.h"
#include "core/platform/platform_services.h"
#include "core/utils/clock.h"
#include "features/statistics/data/services/weighings_export_service.h"
#include "features/statistics/domain/usecases/weighings_list_use_cases.h"
#include "features/statistics/presentation/cubits/weighings_list_cubit.h"
#include "features/statistics/presentation/statistics_screen.h"
#include "features/statistics/presentation/weighings_list_tab.h"
// The weighing journal
#include "features/authentication/presentation/cubit/auth_cubit.h"
// Weighing tickets
#include "features/tickets/data/services/weighing_ticket_service.h"
#include "features/tickets/presentation/ticket_actions.h"

namespace {

// The page's two tabs: the dashboard loads as the page opens; the list is loaded by the page too,
// and both again on its refresh button.
QWidget *newStatisticsPage()
{
    auto *listTab = new WeighingsListTab({sl.get<WeighingsListCubit>(), sl.get<IWeighingsExporter>(),
                                          sl.get<GetFilteredWeighingsUseCase>(), sl.get<Clock>()});
    // Weighing tickets: every completed card offers its ticket.
    if (sl.isRegistered<WeighingTicketService>()) {
        const std::optional<UserEntity> loggedIn =
            sl.isRegistered<AuthCubit>() ? sl.get<AuthCubit>()->currentUser() : std::optional<UserEntity>();
        const std::optional<qint64> userId = loggedIn ? loggedIn->id : std::nullopt;
        const TicketActions tickets([] { return sl.get<WeighingTicketService>(); }, [userId] { return userId; });
        listTab->enableTickets([tickets](QWidget *window, qint64 weighingId) { return tickets.forWeighing(window, weighingId); });
    }
    listTab->reload();
    // The weighing journal: administrators may cancel a listed weighing.
    const std::optional<UserEntity> user =
        sl.isRegistered<AuthCubit>() ? sl.get<AuthCubit>()->currentUser() : std::optional<UserEntity>();
    if (user && WeighingPermissions{user->id, user->role}.mayVoid() && sl.isRegistered<VoidWeighingCubit>()) {
        listTab->enableVoid(sl.get<VoidWeighingCubit>(), {user->id, user->role});
    }
    return new StatisticsScreen(sl.get<StatisticsCubit>(), listTab, [listTab] { listTab->reload(); });
}

} // namespace

void wiring::_initStatisticsFeature()
{
    // One use case for the application, a new state holder per page.
    sl.registerSingle<GetStatisticsUseCase>(
        [] { return std::make_shared<GetStatisticsUseCase>(sl.get<IWeighingRepository>(), sl.get<Clock>()); });
    registerUseCaseCubit<StatisticsCubit>();
    // One export service for each weighings tab that asks.
    sl.registerPerRequest<IWeighingsExporter>([] {
        return std::make_shared<WeighingsExportService>(PlatformServices::instance().documentsDirectory(),
                                                        PlatformServices::instance().fileOpener(), sl.get<Clock>(), sl.get<AppDatabase>());
    });
    // The weighings list: its readings, and a state holder for each page that shows the list.
    registerRepositoryUseCase<GetWeighingsListingUseCase>();
    registerRepositoryUseCase<GetWeighingsByIdsUseCase>();
    registerRepositoryUseCase<GetWeighingsOverviewUseCase>();
    registerRepositoryUseCase<GetFilteredWeighingsUseCase>();
    sl.registerPerRequest<WeighingsListCubit>([] {
        return std::make_shared<WeighingsListCubit>(WeighingsListCubit::UseCases{
            sl.get<GetWeighingsListingUseCase>(), sl.get<GetWeighingsByIdsUseCase>(), sl.get<GetWeighingsOverviewUseCase>()});
    });
    AppPageRegistry::instance().registerView(AppPage::statistics, newStatisticsPage);
}
