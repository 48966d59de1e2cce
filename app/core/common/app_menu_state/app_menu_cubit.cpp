#include "core/common/app_menu_state/app_menu_cubit.h"

AppMenuCubit::AppMenuCubit() : Cubit(AppMenuInitial{}) {}

void AppMenuCubit::changeAppMenu(const AppMenuItem &item)
{
    emitState(AppMenuChanging{});
    try {
        emitState(AppMenuChanged{item});
    } catch (...) {
        // A page that cannot be built for the new entry leaves the menu in error.
        emitState(AppMenuError{});
    }
}
