#pragma once

#include "core/common/app_menu_state/app_menu_item.h"
#include "core/common/content_slot.h"
#include "features/home/presentation/cubit/home_cubit.h"
#include "features/home/presentation/widgets/quick_actions_box.h"

#include <QWidget>

#include <memory>

class AppMenuCubit;

// The home page ("Accueil"): loads its data at once and shows the progress indicator, the error
// with "Reessayer", or the dashboard drawn at the clock's moment. The quick actions select the
// menu entries "Effectuer pesée", "Clients" and "Statistiques" in the main screen's menu when the
// user's entries hold them; an action whose entry the user lacks is greyed and does nothing.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        std::shared_ptr<HomeCubit> homeCubit;
        std::shared_ptr<Clock> clock;
        // The main screen's menu and the entries of the user's role; without a menu no action leads anywhere.
        std::shared_ptr<AppMenuCubit> appMenuCubit;
        QList<AppMenuItem> menuItems;
        // The weighing journal's integrity line, shown above the page (none in tests that need none).
        QWidget *integrityBanner = nullptr;
    };

    explicit HomeScreen(Parts parts, QWidget *parent = nullptr);

    HomeCubit *homeCubit() const { return _parts.homeCubit.get(); }

private:
    QWidget *_centred(QWidget *content);
    QWidget *_failureView(const Failure &failure);
    QList<QuickActionsBox::Action> _quickActions() const;
    std::function<void()> _selectEntry(AppPage page) const;

    Parts _parts;
    ContentSlot _content;
};
