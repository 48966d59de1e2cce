#pragma once

#include "core/common/app_menu_state/app_menu_item.h"

#include <QList>
#include <QWidget>

#include <memory>

class AppMenuCubit;
class AuthCubit;
class QPushButton;
class QVBoxLayout;

// The menu: the entries of the logged-in user's role, the selected one highlighted so that it
// joins the white right column. It selects the first entry ("Accueil") when it starts, and
// highlights whichever entry the menu state holder selects.
class MainLeftSideContent : public QWidget {
    Q_OBJECT
public:
    MainLeftSideContent(std::shared_ptr<AuthCubit> authCubit, std::shared_ptr<AppMenuCubit> appMenuCubit,
                        QWidget *parent = nullptr);

    const QList<AppMenuItem> &menuItems() const { return _menuItems; }
    int selectedIndex() const { return _selectedIndex; }

private:
    void _initMenuItems();
    void _onAuthState();
    void _onMenuState();
    void _setMenuItems(QList<AppMenuItem> items);
    void _select(const AppMenuItem &item);
    void _refreshEntries();

    std::shared_ptr<AuthCubit> _authCubit;
    std::shared_ptr<AppMenuCubit> _appMenuCubit;
    QList<AppMenuItem> _menuItems;
    int _selectedIndex = 0;
    QVBoxLayout *_entriesLayout;
    QList<QPushButton *> _entries;
};
