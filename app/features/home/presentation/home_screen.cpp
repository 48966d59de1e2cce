/*
 * Shows the home page as a reflection of its cubit's state. The constructor subscribes first and
 * then starts the load, and each state replaces the content below the integrity line: nothing, a
 * progress indicator, the dashboard or the failure view. Quick actions are turned into closures on
 * the main menu when the dashboard is drawn.
 */
#include "features/home/presentation/home_screen.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/app_theme.h"
#include "core/common/loading_widget.h"
#include "core/utils/overloaded.h"
#include "features/home/presentation/widgets/home_dashboard.h"

#include <QPushButton>
#include <QVBoxLayout>

HomeScreen::HomeScreen(Parts parts, QWidget *parent) : QWidget(parent), _parts(std::move(parts)), _content(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("HomeScreen"));
    _content.layout()->setContentsMargins(24, 24, 24, 24);
    // The weighing journal's integrity line, above whatever the page shows.
    if (_parts.integrityBanner) {
        // The layout gives the banner this screen as its parent, and so its owner. It stays
        // outside the swapped content and survives every change of state.
        _content.layout()->addWidget(_parts.integrityBanner);
    }
    // Subscribing before the load lets the screen see the Loading state, which loadHomeData
    // publishes before its first wait.
    _parts.homeCubit->observe(
        this, Overloaded{[this](const HomeInitial &) { _content.swap(nullptr); },
                         [this](const HomeLoading &) {
                             _content.swap(_centred(new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor))));
                         },
                         [this](const HomeSuccess &data) {
                             // The clock is read again here, so the greeting and date belong to
                             // the moment of drawing, slightly later than the one the summary was
                             // computed for.
                             _content.swap(new HomeDashboard(data, _parts.clock->now(), _quickActions()));
                         },
                         [this](const HomeFailure &failed) { _content.swap(_failureView(failed.failure)); }});
    // The returned task is not kept; the outcome reaches the screen only through the observed
    // states.
    _parts.homeCubit->loadHomeData();
}

// Equal stretches above and below hold the content in the middle. The frame becomes the content's
// parent and is itself returned without one, for the caller to place.
QWidget *HomeScreen::_centred(QWidget *content)
{
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    layout->addStretch();
    layout->addWidget(content, 0, Qt::AlignHCenter);
    layout->addStretch();
    return frame;
}

QWidget *HomeScreen::_failureView(const Failure &failure)
{
    auto *view = new QWidget;
    const QColor red = QColor::fromRgba(AppTheme::errorRed);
    auto *icon = new AppLabel(view);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("error_outline"), red, 48));
    auto *message = new AppLabel(QStringLiteral("Erreur: ") + failure.message(), view);
    message->setObjectName(QStringLiteral("homeErrorText"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    message->setStyleSheet(QStringLiteral("color: %1;").arg(red.name()));
    auto *retry = new QPushButton(AppIcon::icon(QStringLiteral("refresh"), Qt::white, 18), QStringLiteral("Reessayer"), view);
    retry->setObjectName(QStringLiteral("homeRetryButton"));
    retry->setCursor(Qt::PointingHandCursor);
    // Retrying runs the same load as the constructor. The handler touches no widget: the Loading
    // state it causes replaces this view through the observer.
    connect(retry, &QPushButton::clicked, this, [cubit = _parts.homeCubit] { cubit->loadHomeData(); });
    auto *layout = new QVBoxLayout(view);
    layout->setSpacing(12);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(message);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    return _centred(view);
}

// Built anew for each dashboard. An action whose page cannot be reached still gets its place in
// the list, with an empty function as its target.
QList<QuickActionsBox::Action> HomeScreen::_quickActions() const
{
    return {
        {QStringLiteral("add"), QStringLiteral("Nouvelle pesee"), QColor::fromRgba(AppTheme::primaryColor),
         QStringLiteral("newWeighingAction"), _selectEntry(AppPage::pesee)},
        {QStringLiteral("person_add"), QStringLiteral("Ajouter un client"), QColor(0x19, 0x76, 0xD2), QStringLiteral("addClientAction"),
         _selectEntry(AppPage::clients)},
        {QStringLiteral("bar_chart"), QStringLiteral("Voir les statistiques"), QColor(0x7B, 0x1F, 0xA2),
         QStringLiteral("statisticsAction"), _selectEntry(AppPage::statistics)},
    };
}

// Finds the first menu entry for the page and returns a closure that selects it, or an empty
// function without a menu or a matching entry. The closure holds its own copy of the entry and a
// share of the menu, so it does not depend on this screen still existing.
std::function<void()> HomeScreen::_selectEntry(AppPage page) const
{
    if (!_parts.appMenuCubit) {
        return {};
    }
    for (const AppMenuItem &item : _parts.menuItems) {
        if (item.page == page) {
            // The menu swaps this page for the entry's; the page goes once the click is over.
            return [menu = _parts.appMenuCubit, item] { menu->changeAppMenu(item); };
        }
    }
    return {};
}
