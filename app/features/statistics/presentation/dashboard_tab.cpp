/*
 * Shows the statistics cubit's current state by swapping one widget for another in the tab's only
 * layout. Each state builds its widget afresh, so nothing on screen is updated in place. The retry
 * button closes the loop: it starts a new load, whose states come back through the same observer.
 */
#include "features/statistics/presentation/dashboard_tab.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/common/loading_widget.h"
#include "core/utils/overloaded.h"
#include "features/statistics/presentation/widgets/dashboard_content.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

DashboardTab::DashboardTab(std::shared_ptr<StatisticsCubit> statistics, QWidget *parent)
    : QWidget(parent), _statistics(std::move(statistics)), _content(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("DashboardTab"));
    _content.layout()->setContentsMargins(0, 0, 0, 0);
    // Overloaded picks the lambda by state type, so a new kind of state needs a branch here.
    _statistics->observe(this, Overloaded{
                                   [this](const StatisticsInitial &) { _content.swap(nullptr); },
                                   [this](const StatisticsLoading &) {
                                       auto *loading = new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor));
                                       loading->setObjectName(QStringLiteral("statisticsLoading"));
                                       _content.swap(loading);
                                   },
                                   [this](const StatisticsSuccess &loaded) { _content.swap(_buildDashboard(loaded.statistics)); },
                                   [this](const StatisticsFailure &failed) { _content.swap(_buildFailure(failed.failure)); },
                               });
}

QWidget *DashboardTab::_buildFailure(const Failure &failure)
{
    // The box has no parent yet and is handed to swap by the caller; its labels and button belong
    // to it and go with it.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("statisticsError"));
    auto *icon = new AppLabel(box);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("error_outline"), QColor::fromRgba(AppTheme::errorRed), 48));
    icon->setAlignment(Qt::AlignCenter);
    auto *text = new AppLabel(QStringLiteral("Erreur: ") + failure.message(), box);
    text->setObjectName(QStringLiteral("statisticsErrorText"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::errorRed)));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *retry = new QPushButton(AppIcon::icon(QStringLiteral("refresh"), QColor::fromRgba(AppTheme::primaryColor), 18), QStringLiteral("Reessayer"), box);
    retry->setObjectName(QStringLiteral("retryStatisticsButton"));
    // The returned task is not awaited, because the result arrives as a state. Passing `this` as
    // context ends the connection with the tab.
    connect(retry, &QPushButton::clicked, this, [this] { _statistics->loadStatistics(); });
    auto *layout = new QVBoxLayout(box);
    // This stretch and the one after the button share the spare height, which centres the group
    // vertically.
    layout->addStretch();
    layout->addWidget(icon);
    layout->addWidget(text);
    // The alignment keeps the button at its natural width instead of filling the row.
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch();
    return box;
}

QWidget *DashboardTab::_buildDashboard(const StatisticsEntity &statistics)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    // The content follows the viewport's width, which matters because the horizontal bar is off:
    // wider content would be cut without a way to reach it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the content, so deleting the returned widget frees both.
    scroll->setWidget(new DashboardContent(statistics));
    return scroll;
}
