#pragma once

#include "features/statistics/domain/entities/daily_total.h"

#include <QFrame>
#include <QList>

class QBarSeries;
class QChartView;

// The dashboard's trend under the period cards: the net weight received on each of the last 30
// days as a bar (0 for a day without weighing); hovering a bar shows its day, net weight and count.
class DashboardTrendChart : public QFrame {
    Q_OBJECT
public:
    explicit DashboardTrendChart(QList<DailyTotal> days, QWidget *parent = nullptr);

    const QList<DailyTotal> &days() const { return _days; }
    QBarSeries *series() const { return _series; }
    QChartView *view() const { return _view; }

    // "16/12/2026", "Poids net: 1234.5 kg", "3 pesees" on three lines.
    static QString tooltipText(const DailyTotal &day);
    // "16", the day of the month under each bar (30 labels of a whole date do not fit side by side;
    // the tooltip gives the whole date).
    static QString dayLabel(const QDate &day);

private:
    void _showTooltip(bool shown, int index);

    QList<DailyTotal> _days;
    QBarSeries *_series = nullptr;
    QChartView *_view = nullptr;
};
