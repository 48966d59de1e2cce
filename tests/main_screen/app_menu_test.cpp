/*
 * Checks which menu entries each role is given and in what order, then which states a cubit
 * publishes when an entry is chosen. Titles are compared as whole lists, so a missing, extra or
 * moved entry fails.
 */
#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/app_menu_state/app_menu_items.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
QStringList titles(const QList<AppMenuItem> &items)
{
    QStringList result;
    for (const AppMenuItem &item : items) {
        result << item.title;
    }
    return result;
}
} // namespace

TEST(AppMenu, EachRoleSeesItsEntriesInTableOrder)
{
    const QStringList everything{QStringLiteral("Accueil"), QStringLiteral("Effectuer pesée"), QStringLiteral("Clients"),
                                 QStringLiteral("Statistiques"), QStringLiteral("Paramétrages"), QStringLiteral("A Propos")};
    const struct {
        UserRole role;
        QStringList expected;
    } cases[] = {
        {UserRole::operator_,
         {QStringLiteral("Accueil"), QStringLiteral("Effectuer pesée"), QStringLiteral("Statistiques"), QStringLiteral("A Propos")}},
        {UserRole::admin, everything},
        {UserRole::superAdmin, everything},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(titles(getMenuItemsForRole(c.role)), c.expected) << userRoleToText(c.role).toStdString();
    }
    // Each entry's index must equal its position in the table, 0 to 5, so inserting or moving an
    // entry means renumbering the ones after it.
    QList<int> indexes;
    for (const AppMenuItem &item : appMenuItems()) {
        indexes << item.index;
    }
    EXPECT_EQ(indexes, QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(getMenuItemsForRole(UserRole::admin), getMenuItemsForRole(UserRole::superAdmin));
}

TEST(AppMenu, ChangingTheEntryPublishesChangingThenChangedEvenForTheSameEntry)
{
    AppMenuCubit cubit;
    EXPECT_TRUE(cubit.is<AppMenuInitial>());
    QList<AppMenuState> states;
    // The state is read back at each signal, giving one list element per emission. No event loop
    // runs in this test, so both states must be emitted before changeAppMenu returns.
    QObject::connect(&cubit, &CubitBase::stateChanged, &cubit, [&] { states.append(cubit.state()); });
    const AppMenuItem home = appMenuItems().first();
    cubit.changeAppMenu(home);
    cubit.changeAppMenu(home);
    EXPECT_EQ(states, (QList<AppMenuState>{AppMenuChanging{}, AppMenuChanged{home}, AppMenuChanging{}, AppMenuChanged{home}}));
    EXPECT_EQ(AppMenuError{}.code, 400);
    EXPECT_EQ(AppMenuError{}.message, QStringLiteral("Impossible de changer le menu"));
}
