#pragma once

#include "core/common/placeholder_page.h"

#include <functional>
#include <unordered_map>
#include <utility>

// Which view a frame shows for a key: the right column's page for a menu entry, a settings tab.
// Each feature's wiring step registers the views it provides, so the frame builds them without
// knowing the features behind them.
template<typename Key>
class ViewRegistry {
public:
    // Builds a new view each time; the caller owns it.
    using Factory = std::function<QWidget *()>;

    static ViewRegistry &instance()
    {
        static ViewRegistry registry;
        return registry;
    }

    // A later registration of the same key replaces the earlier one.
    void registerView(Key key, Factory factory) { _factories.insert_or_assign(key, std::move(factory)); }

    // The registered view, or the placeholder page when none is.
    QWidget *build(Key key) const
    {
        const auto factory = _factories.find(key);
        if (factory != _factories.end() && factory->second) {
            return factory->second();
        }
        return new PlaceholderPage();
    }

private:
    std::unordered_map<Key, Factory> _factories;
};
