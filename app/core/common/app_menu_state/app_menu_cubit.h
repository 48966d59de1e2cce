/*
 * Holds the menu choice as one of four states: changeAppMenu() publishes AppMenuChanging, then
 * AppMenuChanged with the entry, or AppMenuError if publishing throws.
 */
#pragma once

#include "core/common/app_menu_state/app_menu_item.h"
#include "core/state/cubit.h"

#include <variant>

// Two std::variant values can be compared only when every alternative has its own ==, so a new
// state needs one too.
struct AppMenuInitial { bool operator==(const AppMenuInitial &) const = default; };
struct AppMenuChanging { bool operator==(const AppMenuChanging &) const = default; };
struct AppMenuChanged {
    AppMenuItem item;
    bool operator==(const AppMenuChanged &) const = default;
};
struct AppMenuError {
    int code = 400;
    QString message = QStringLiteral("Impossible de changer le menu");
    bool operator==(const AppMenuError &) const = default;
};
using AppMenuState = std::variant<AppMenuInitial, AppMenuChanging, AppMenuChanged, AppMenuError>;

// The selected menu entry of one main screen.
class AppMenuCubit : public Cubit<AppMenuState> {
    Q_OBJECT
public:
    AppMenuCubit();

    void changeAppMenu(const AppMenuItem &item);
};
