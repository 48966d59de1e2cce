#pragma once

#include "core/common/app_menu_state/app_page.h"

#include <unordered_map>

#include <functional>

class QWidget;

// Which screen the right column shows for a menu entry. Each feature's wiring step registers the
// page it provides, so the shell builds pages without knowing the features behind them.
class AppPageRegistry {
public:
    // Builds a new page each time; the caller owns it.
    using Factory = std::function<QWidget *()>;

    static AppPageRegistry &instance();

    // A later registration of the same page replaces the earlier one.
    void registerPage(AppPage page, Factory factory);
    // The registered page, or the placeholder page when none is.
    QWidget *build(AppPage page) const;

private:
    std::unordered_map<AppPage, Factory> _factories;
};
