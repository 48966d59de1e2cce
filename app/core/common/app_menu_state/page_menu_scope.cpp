/*
 * Keeps the current menu in one static pointer that each scope sets on construction and restores
 * on destruction.
 */
#include "core/common/app_menu_state/page_menu_scope.h"

#include <utility>

namespace {
// Pages are built on the user-interface thread only.
std::shared_ptr<AppMenuCubit> &currentMenu()
{
    static std::shared_ptr<AppMenuCubit> menu;
    return menu;
}
} // namespace

PageMenuScope::PageMenuScope(std::shared_ptr<AppMenuCubit> menu) : _previous(std::exchange(currentMenu(), std::move(menu))) {}

PageMenuScope::~PageMenuScope()
{
    // Nested scopes must end in reverse order, or an older menu comes back.
    currentMenu() = std::move(_previous);
}

std::shared_ptr<AppMenuCubit> PageMenuScope::current()
{
    return currentMenu();
}
