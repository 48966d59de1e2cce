#pragma once

#include "core/common/app_menu_state/app_menu_item.h"

// The menu table, in display order.
const QList<AppMenuItem> &appMenuItems();

// The entries whose roles contain `role`, in table order.
QList<AppMenuItem> getMenuItemsForRole(UserRole role);
