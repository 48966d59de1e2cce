/*
 * Turns one set of statistics into rows of cards, a chart, two rankings and a banner, all created
 * in the constructor. Small local tables describe the cards, and a loop over each table makes
 * them, so a card is added or changed in its table. There is no way to update the figures
 * afterwards: new statistics need a new widget.
 */
#include "features/statistics/presentation/widgets/dashboard_content.h"

#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "features/statistics/presentation/widgets/dashboard_card.h"
#include "features/statistics/presentation/widgets/dashboard_figures.h"
#include "features/statistics/presentation/widgets/dashboard_summary_banner.h"
#include "features/statistics/presentation/widgets/dashboard_top_list.h"
#include "features/statistics/presentation/widgets/dashboard_trend_chart.h"
#include "features/weighings/domain/entities/amount_payable.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// One row of the period table. The name is the stem of the object names: "today" gives todayCard,
// todayWeight, todayCount and todayAmount, so renaming it breaks lookups by those names.
struct PeriodCard {
    const char *name;
    const char *title;
    const char *icon;
    QRgb color;
    double weight;
    qint64 count;
    qint64 amount;
};

// The value is already text here, because three of these cards show a count and the fourth a
// percentage or a dash.
struct StatusCard {
    const char *name;
    const char *label;
    const char *icon;
    QRgb color;
    QString value;
};

// The colours are written as 0xAARRGGBB and read with fromRgba(), which keeps the alpha, so the
// leading FF is needed for an opaque colour.
constexpr QRgb blue = 0xFF1976D2;
constexpr QRgb purple = 0xFF7B1FA2;
constexpr QRgb orange = 0xFFF57C00;
constexpr QRgb green = 0xFF388E3C;
constexpr QRgb red = 0xFFD32F2F;
constexpr QRgb teal = 0xFF00796B;

// The layout has no parent yet; the constructor's addLayout() takes ownership of it.
QBoxLayout *row()
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(16);
    return layout;
}

} // namespace

DashboardContent::DashboardContent(const StatisticsEntity &statistics, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardContent"));
    auto *layout = new QVBoxLayout(this);
    // Room for the vertical scroll bar, which would otherwise cover the cards' right edge.
    layout->setContentsMargins(0, 0, 16, 0);
    layout->setSpacing(16);
    layout->addLayout(_buildPeriodCards(statistics));
    layout->addWidget(new DashboardTrendChart(statistics.lastDays, this));
    layout->addLayout(_buildStatusCards(statistics));
    layout->addLayout(_buildTopLists(statistics));
    layout->addWidget(new DashboardSummaryBanner(statistics, this));
    // Takes up the spare height, so the rows stay together at the top when the view is taller than
    // they are.
    layout->addStretch();
}

// A missing average and an average of zero read differently: nullopt gives "-", while 0.0 gives
// "0.0%".
QString DashboardContent::refractionText(const std::optional<double> &averageRefraction)
{
    return averageRefraction ? DashboardFigures::oneDecimal(*averageRefraction) + QLatin1Char('%') : QStringLiteral("-");
}

QBoxLayout *DashboardContent::_buildPeriodCards(const StatisticsEntity &statistics)
{
    const PeriodCard cards[] = {
        {"today", "Aujourd'hui", "today", AppTheme::primaryColor, statistics.todayWeight, statistics.todayCount, statistics.todayAmount},
        {"week", "Cette semaine", "date_range", blue, statistics.weekWeight, statistics.weekCount, statistics.weekAmount},
        {"month", "Ce mois", "calendar_month", purple, statistics.monthWeight, statistics.monthCount, statistics.monthAmount},
    };
    QBoxLayout *layout = row();
    // Weight and amount are bold and in the card's colour, with the grey count between them. A
    // weight of 1234.5 and a count of 12 read "1234.5 kg" and "12 pesees".
    for (const PeriodCard &period : cards) {
        const QString name = QString::fromLatin1(period.name);
        auto *card = new DashboardCard(name + QStringLiteral("Card"), QColor::fromRgba(period.color), this);
        card->addHeading(QString::fromLatin1(period.icon), QString::fromUtf8(period.title));
        card->addFigure(name + QStringLiteral("Weight"), DashboardFigures::kilograms(period.weight), 26, true, true);
        card->addFigure(name + QStringLiteral("Count"), DashboardFigures::weighings(period.count), 13, false, false);
        card->addFigure(name + QStringLiteral("Amount"), AmountPayable::text(period.amount), 15, true, true);
        // The same stretch for each card makes them share the width evenly, whatever the length of
        // their figures.
        layout->addWidget(card, 1);
    }
    return layout;
}

QBoxLayout *DashboardContent::_buildStatusCards(const StatisticsEntity &statistics)
{
    const StatusCard cards[] = {
        {"pending", "En attente", "hourglass_empty", orange, QString::number(statistics.pendingCount)},
        {"completed", "Terminees", "check_circle", green, QString::number(statistics.completedCount)},
        {"cancelled", "Annulees", "cancel", red, QString::number(statistics.cancelledCount)},
        {"refraction", "Refraction moy.", "percent", teal, refractionText(statistics.averageRefraction)},
    };
    QBoxLayout *layout = row();
    for (const StatusCard &status : cards) {
        const QString name = QString::fromLatin1(status.name);
        auto *card = new DashboardCard(name + QStringLiteral("Card"), QColor::fromRgba(status.color), this);
        card->addIcon(QString::fromLatin1(status.icon));
        // addFigure() does not set an alignment, so the label it returns is centred here to sit
        // under the centred icon.
        card->addFigure(name + QStringLiteral("Value"), status.value, 22, true, true)->setAlignment(Qt::AlignCenter);
        // Labels are decoded as Latin-1, so an accent stored as UTF-8 would show as two
        // characters; the period titles go through fromUtf8() instead.
        card->addFigure(name + QStringLiteral("Label"), QString::fromLatin1(status.label), 13, false, false)->setAlignment(Qt::AlignCenter);
        layout->addWidget(card, 1);
    }
    return layout;
}

// Both rankings use the same widget, fed by itemsOf(), and their equal stretch gives each half of
// the row.
QBoxLayout *DashboardContent::_buildTopLists(const StatisticsEntity &statistics)
{
    QBoxLayout *layout = row();
    layout->addWidget(new DashboardTopList(QStringLiteral("topProducts"), QStringLiteral("Top Produits"),
                                           DashboardTopList::itemsOf(statistics.topProducts), this),
                      1);
    layout->addWidget(new DashboardTopList(QStringLiteral("topFarmers"), QStringLiteral("Top Clients"),
                                           DashboardTopList::itemsOf(statistics.topFarmers), this),
                      1);
    return layout;
}
