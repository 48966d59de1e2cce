/*
 * Keeps the menu in one static table and filters it by role, copying the allowed entries in table
 * order.
 */
#include "core/common/app_menu_state/app_menu_items.h"

const QList<AppMenuItem> &appMenuItems()
{
    static const QList<UserRole> everyone{UserRole::operator_, UserRole::admin, UserRole::superAdmin};
    static const QList<UserRole> administrators{UserRole::admin, UserRole::superAdmin};
    static const QList<AppMenuItem> items{
        {QStringLiteral("home"), QStringLiteral("Accueil"), 0, AppPage::home, everyone},
        {QStringLiteral("scale"), QStringLiteral("Effectuer pesée"), 1, AppPage::pesee, everyone},
        {QStringLiteral("people"), QStringLiteral("Clients"), 2, AppPage::clients, administrators},
        {QStringLiteral("show_chart"), QStringLiteral("Statistiques"), 3, AppPage::statistics, everyone},
        {QStringLiteral("settings"), QStringLiteral("Paramétrages"), 4, AppPage::parametrages, administrators},
        {QStringLiteral("info"), QStringLiteral("A Propos"), 5, AppPage::about, everyone},
    };
    // The table is static, so the reference stays valid after the return.
    return items;
}

QList<AppMenuItem> getMenuItemsForRole(UserRole role)
{
    QList<AppMenuItem> allowed;
    for (const AppMenuItem &item : appMenuItems()) {
        // index keeps its table value: operator_ gets home, pesee, statistics and about with 0, 1,
        // 3 and 5, so it is not a position in the returned list.
        if (item.roles.contains(role)) {
            allowed.append(item);
        }
    }
    return allowed;
}
