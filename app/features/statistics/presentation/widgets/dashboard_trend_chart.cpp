/*
 * Draws one bar per day in a Qt chart and shows a tooltip for the bar under the cursor. The
 * constructor fills the bar set from _days in order, so a bar's index is also the index of its
 * day. The hover signal brings that index back to _showTooltip, which looks the day up and formats
 * it. The days are therefore kept for the life of the widget and must stay in the order of the
 * bars.
 */
#include "features/statistics/presentation/widgets/dashboard_trend_chart.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "features/statistics/presentation/widgets/dashboard_figures.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int chartHeight = 260;

// Scales the axis from 0 to the heaviest day: weights of 0, 350 and 120 give a range of 0 to 350
// before rounding. When there are no days, or all are 0, the upper end is 1, because a range from
// 0 to 0 would have no extent.
QValueAxis *weightAxis(const QList<DailyTotal> &days)
{
    double highest = 0;
    for (const DailyTotal &day : days) {
        highest = std::max(highest, day.netWeight);
    }
    auto *axis = new QValueAxis;
    axis->setRange(0, highest > 0 ? highest : 1);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTitleText(QStringLiteral("kg"));
    // Works on the range already set, moving its ends and the tick count to round values, so it
    // has to follow setRange.
    axis->applyNiceNumbers();
    return axis;
}

} // namespace

// The parameter is moved into _days, so the body must read _days; days no longer holds the list.
DashboardTrendChart::DashboardTrendChart(QList<DailyTotal> days, QWidget *parent) : QFrame(parent), _days(std::move(days))
{
    setObjectName(QStringLiteral("trendCard"));
    setStyleSheet(QStringLiteral("DashboardTrendChart { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    const QColor green = QColor::fromRgba(AppTheme::primaryColor);

    auto *bars = new QBarSet(QStringLiteral("Poids net"));
    bars->setColor(green);
    bars->setBorderColor(green);
    QStringList labels;
    for (const DailyTotal &day : _days) {
        bars->append(day.netWeight);
        labels.append(dayLabel(day.day));
    }
    _series = new QBarSeries;
    _series->setObjectName(QStringLiteral("trendSeries"));
    _series->setBarWidth(0.7);
    _series->append(bars);
    // The series has a single bar set, so the index alone identifies the day and the set passed by
    // the signal is ignored.
    connect(_series, &QBarSeries::hovered, this, [this](bool shown, int index, QBarSet *) { _showTooltip(shown, index); });

    auto *chart = new QChart;
    // The chart takes ownership of the series. A series can attach only to an axis of its own
    // chart, hence addSeries first, then addAxis and attachAxis for each axis.
    chart->addSeries(_series);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    auto *dayAxis = new QBarCategoryAxis;
    dayAxis->append(labels);
    QFont small = dayAxis->labelsFont();
    small.setPixelSize(10);
    dayAxis->setLabelsFont(small);
    dayAxis->setGridLineVisible(false);
    chart->addAxis(dayAxis, Qt::AlignBottom);
    _series->attachAxis(dayAxis);
    QValueAxis *valueAxis = weightAxis(_days);
    valueAxis->setLabelsFont(small);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    _series->attachAxis(valueAxis);

    // The view takes ownership of the chart and is itself a child of this frame, so the whole
    // chart goes away with the widget.
    _view = new QChartView(chart, this);
    _view->setObjectName(QStringLiteral("trendChart"));
    _view->setRenderHint(QPainter::Antialiasing);
    _view->setMinimumHeight(chartHeight);
    _view->setStyleSheet(QStringLiteral("background: transparent;"));

    auto *heading = new QHBoxLayout;
    auto *icon = new AppLabel(this);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("bar_chart"), green, 20));
    auto *title = new AppLabel(QStringLiteral("Poids net recu - 30 derniers jours"), this);
    title->setObjectName(QStringLiteral("trendTitle"));
    title->setStyleSheet(QStringLiteral("color: #616161; font-size: 14px;"));
    heading->addWidget(icon);
    heading->addWidget(title, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 8);
    layout->setSpacing(4);
    layout->addLayout(heading);
    layout->addWidget(_view);
}

QString DashboardTrendChart::tooltipText(const DailyTotal &day)
{
    return day.day.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\n') + QStringLiteral("Poids net: ")
           + DashboardFigures::kilograms(day.netWeight) + QLatin1Char('\n') + DashboardFigures::weighings(day.count);
}

QString DashboardTrendChart::dayLabel(const QDate &day)
{
    return day.toString(QStringLiteral("dd"));
}

void DashboardTrendChart::_showTooltip(bool shown, int index)
{
    // Leaving a bar arrives here with shown false. The bounds check protects the lookup below:
    // with 30 days, only indexes 0 to 29 pass.
    if (!shown || index < 0 || index >= _days.size()) {
        QToolTip::hideText();
        return;
    }
    // showText expects screen coordinates, which QCursor::pos gives; a position within the view
    // would put the tooltip elsewhere.
    QToolTip::showText(QCursor::pos(), tooltipText(_days[index]), _view);
}
