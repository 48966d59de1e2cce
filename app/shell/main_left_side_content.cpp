/*
 * Builds one button per menu entry of the user's role and keeps the highlight in step with the
 * menu cubit. Selection flows both ways: a click sets the index, redraws and then tells the cubit,
 * while a change made elsewhere comes back through the cubit's signal. The entry list and the
 * button list run in parallel, so they are rebuilt together.
 */
#include "shell/main_left_side_content.h"

#include "core/common/app_icon.h"
#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/app_menu_state/app_menu_items.h"
#include "core/common/app_theme.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int iconSize = 22;

// The highlighted entry has no right margin, so its white background meets the right column.
void styleEntry(QPushButton *entry, const AppMenuItem &item, bool highlighted)
{
    const QColor foreground = highlighted ? QColor::fromRgba(AppTheme::primaryColor) : QColor(Qt::white);
    // The icon is drawn anew in the text colour, since the style sheet does not recolour it.
    entry->setIcon(AppIcon::icon(item.icon, foreground, iconSize));
    entry->setProperty("highlighted", highlighted);
    const QString common = QStringLiteral("text-align: left; padding: 12px 16px; font-size: 15px; border: none; ");
    entry->setStyleSheet(highlighted
        ? common + QStringLiteral("background: white; color: %1; font-weight: 600; margin-left: 24px; margin-right: 0px;"
                                  "border-top-left-radius: 22px; border-bottom-left-radius: 22px;")
                       .arg(AppTheme::css(AppTheme::primaryColor))
        : common + QStringLiteral("background: transparent; color: white; font-weight: 300; margin-left: 16px; margin-right: 16px;"));
}
} // namespace

MainLeftSideContent::MainLeftSideContent(std::shared_ptr<AuthCubit> authCubit, std::shared_ptr<AppMenuCubit> appMenuCubit,
                                         QWidget *parent)
    : QWidget(parent), _authCubit(std::move(authCubit)), _appMenuCubit(std::move(appMenuCubit)),
      _entriesLayout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("MainLeftSideContent"));
    _entriesLayout->setContentsMargins(0, 16, 0, 16);
    _entriesLayout->setSpacing(4);
    // The stretch stays last: entries are inserted at the index equal to their count so far, 0
    // then 1 and so on, ahead of it.
    _entriesLayout->addStretch();
    connect(_authCubit.get(), &CubitBase::stateChanged, this, &MainLeftSideContent::_onAuthState);
    connect(_appMenuCubit.get(), &CubitBase::stateChanged, this, &MainLeftSideContent::_onMenuState);
    _initMenuItems();
}

void MainLeftSideContent::_initMenuItems()
{
    const std::optional<UserEntity> user = _authCubit->currentUser();
    _setMenuItems(user ? getMenuItemsForRole(user->role) : QList<AppMenuItem>());
    // With no user the list is empty and nothing is selected.
    if (!_menuItems.isEmpty()) {
        _appMenuCubit->changeAppMenu(_menuItems.first());
    }
}

void MainLeftSideContent::_onAuthState()
{
    // Other states leave the entries as they are.
    if (const auto *authenticated = _authCubit->as<AuthAuthenticated>()) {
        _setMenuItems(getMenuItemsForRole(authenticated->user.role));
    }
}

// An entry selected elsewhere (a page's shortcut) is highlighted as if tapped.
void MainLeftSideContent::_onMenuState()
{
    const auto *changed = _appMenuCubit->as<AppMenuChanged>();
    // The index test ignores the echo of this menu's own click, and the last test ignores an entry
    // that the role does not have.
    if (changed && changed->item.index != _selectedIndex && _menuItems.contains(changed->item)) {
        _selectedIndex = changed->item.index;
        _refreshEntries();
    }
}

void MainLeftSideContent::_setMenuItems(QList<AppMenuItem> items)
{
    if (items == _menuItems && _entries.size() == items.size()) {
        return;
    }
    _menuItems = std::move(items);
    for (QPushButton *entry : std::as_const(_entries)) {
        // Deferred, so a button whose click is still being handled stays valid until control
        // returns to the event loop.
        entry->deleteLater();
    }
    _entries.clear();
    for (const AppMenuItem &item : std::as_const(_menuItems)) {
        auto *entry = new QPushButton(item.title, this);
        entry->setObjectName(QStringLiteral("menuEntry"));
        entry->setIconSize(QSize(iconSize, iconSize));
        entry->setCursor(Qt::PointingHandCursor);
        entry->setFlat(true);
        // The entry is captured by value because the loop reference ends with the loop.
        connect(entry, &QPushButton::clicked, this, [this, item] { _select(item); });
        _entriesLayout->insertWidget(_entries.size(), entry);
        entry->show();
        _entries.append(entry);
    }
    _refreshEntries();
}

void MainLeftSideContent::_select(const AppMenuItem &item)
{
    // Set before the cubit is told, so that _onMenuState finds the index unchanged and does not
    // redraw again.
    _selectedIndex = item.index;
    _refreshEntries();
    _appMenuCubit->changeAppMenu(item);
}

void MainLeftSideContent::_refreshEntries()
{
    for (int i = 0; i < _entries.size(); ++i) {
        styleEntry(_entries.at(i), _menuItems.at(i), _menuItems.at(i).index == _selectedIndex);
    }
}
