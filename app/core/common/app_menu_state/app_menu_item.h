#pragma once

#include "core/common/app_menu_state/app_page.h"
#include "core/entities/user_role.h"

#include <QList>
#include <QString>

// One entry of the main menu. `icon` is a Material Icons ligature name.
struct AppMenuItem {
    QString icon;
    QString title;
    int index = 0;
    AppPage page = AppPage::home;
    QList<UserRole> roles;

    bool operator==(const AppMenuItem &) const = default;
};
