/*
 * Connects the weighing page to the services and cubits it needs, so that the page itself never
 * touches the service locator. Registration only stores a factory; the builders are made when the
 * page is opened, and each of them fetches its cubits when the page asks for that body. The
 * logged-in user is likewise read at that time, so the permissions follow the session and not the
 * start of the program.
 */
#include "core/dependencies/injection_container.h"

#include "core/common/app_page_registry.h"
#include "core/dependencies/service_locator.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/farmers/domain/usecases/search_farmers_use_case.h"
#include "features/pesee/presentation/pesee_screen.h"
#include "features/products/presentation/cubits/get_products_cubit.h"
#include "features/weighing_containers/presentation/cubits/get_weighing_containers_cubit.h"
#include "features/weighings/presentation/cubits/complete_weighing_cubit.h"
#include "features/weighings/presentation/cubits/create_weighing_cubit.h"
#include "features/weighings/presentation/cubits/get_pending_weighings_cubit.h"
#include "features/weighings/presentation/pending_weighings_list.h"
#include "features/weighings/presentation/second_weighing_form.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "features/weight/presentation/scale_login_hook.h"
// The weighing journal
#include "features/weighings/presentation/cubits/void_weighing_cubit.h"
#include "features/weighings/presentation/weighing_permissions.h"
// Weighing tickets
#include "features/tickets/data/services/weighing_ticket_service.h"
#include "features/tickets/presentation/ticket_actions.h"

namespace {

// The weighing is stored with the local profile of whoever is logged in.
std::optional<qint64> loggedInUserId()
{
    // Empty in two cases: nobody is logged in, or the user has no id, as the id is itself
    // optional.
    const std::optional<UserEntity> &user = sl.get<AuthCubit>()->currentUser();
    return user ? user->id : std::nullopt;
}

// The weighing journal: who is logged in, and so whether manual weights and voids are offered.
WeighingPermissions loggedInPermissions()
{
    // Without a user, the default permissions apply, and the forms and the list are still built.
    const std::optional<UserEntity> &user = sl.get<AuthCubit>()->currentUser();
    return user ? WeighingPermissions{user->id, user->role} : WeighingPermissions{};
}

// The builders are matched by position: the pending list, the first weighing's form, then the
// second weighing's form.
PeseeScreen::Builders peseeBuilders()
{
    return {
        [](QWidget *parent) {
            auto *list = new PendingWeighingsList(sl.get<GetPendingWeighingsCubit>(), parent);
            // Voiding is switched on only for a user who may void; for others the void cubit is
            // not even fetched.
            if (const WeighingPermissions permissions = loggedInPermissions(); permissions.mayVoid()) {
                list->enableVoid(sl.get<VoidWeighingCubit>(), permissions);
            }
            return list;
        },
        [](NewWeighingForm::Actions actions, QWidget *parent) {
            auto *form = new NewWeighingForm({sl.get<GetProductsCubit>(), sl.get<GetWeighingContainersCubit>(), sl.get<CreateWeighingCubit>(),
                                              sl.get<WeightCubit>(), sl.get<SearchFarmersUseCase>()},
                                             loggedInUserId(), std::move(actions), parent);
            form->setManualWeightAllowed(loggedInPermissions().mayEnterManualWeight());
            return form;
        },
        [](const WeighingEntity &weighing, QWidget *parent) {
            auto *form = new SecondWeighingForm(weighing, sl.get<CompleteWeighingCubit>(), sl.get<WeightCubit>(), parent);
            form->setPermissions(loggedInPermissions());
            // Both arguments are functions, not values: the ticket service and the user id can be
            // looked up when a ticket action needs them, not when the form is built.
            const TicketActions tickets([] { return sl.get<WeighingTicketService>(); }, loggedInUserId);
            // The lambda keeps its own copy of the ticket actions, since the local one ends with
            // this builder.
            form->setCompletionActions([tickets](QWidget *window, qint64 weighingId) { return tickets.forWeighing(window, weighingId); });
            return form;
        },
    };
}

// In screen mode the producer's window can be opened again once closed.
PeseeScreen::ClientWindowAction clientWindowAction()
{
    // Without the hook, all three functions stay empty; the page tests them before use and hides
    // the button.
    if (!sl.isRegistered<ScaleLoginHook>()) {
        return {};
    }
    return {[] { return sl.get<ScaleLoginHook>()->offersClientWindow(); }, [] { sl.get<ScaleLoginHook>()->reopenClientWindow(); },
            [](QObject *page, std::function<void()> changed) { sl.get<ScaleLoginHook>()->watchClientWindowOffer(page, std::move(changed)); }};
}

} // namespace

void wiring::_initPeseeFeature()
{
    AppPageRegistry::instance().registerView(AppPage::pesee, [] { return new PeseeScreen(peseeBuilders(), clientWindowAction()); });
}
