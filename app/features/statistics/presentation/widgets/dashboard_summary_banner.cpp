/*
 * Builds two columns of white labels once, from the statistics given to the constructor. The left
 * column holds the total and the right one the count and the mean. Each label keeps the text made
 * at that moment, and nothing here updates it later. DashboardFigures formats the figures, while
 * averageText adds the case where there is nothing to divide by.
 */
#include "features/statistics/presentation/widgets/dashboard_summary_banner.h"

#include "core/common/app_label.h"
#include "features/statistics/presentation/widgets/dashboard_figures.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The transparent background lets the banner's gradient show behind the text. Each label gets its
// own sheet, so size and weight can differ within one column.
AppLabel *whiteLabel(const QString &objectName, const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new AppLabel(text, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent; font-size: %1px; font-weight: %2;")
                             .arg(pixelSize)
                             .arg(bold ? 700 : 400));
    return label;
}

} // namespace

DashboardSummaryBanner::DashboardSummaryBanner(const StatisticsEntity &statistics, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("summaryBanner"));
    // The type selector keeps the gradient and the rounded corners on the banner itself; a bare
    // rule would also reach the child labels.
    setStyleSheet(QStringLiteral("DashboardSummaryBanner { border-radius: 12px; background: qlineargradient(x1:0, y1:0, x2:1, "
                                 "y2:1, stop:0 #0D490F, stop:1 #2C602E); }"));
    auto *total = new QVBoxLayout;
    total->addWidget(whiteLabel(QStringLiteral("totalTitle"), QStringLiteral("Total cumule"), 14, false, this));
    total->addWidget(whiteLabel(QStringLiteral("totalWeight"), DashboardFigures::kilograms(statistics.totalWeight), 30, true, this));
    auto *average = new QVBoxLayout;
    auto *count = whiteLabel(QStringLiteral("completedTotal"), DashboardFigures::weighings(statistics.completedCount), 18, true, this);
    auto *mean = whiteLabel(QStringLiteral("averageWeight"), averageText(statistics.totalWeight, statistics.completedCount), 14, false, this);
    count->setAlignment(Qt::AlignRight);
    mean->setAlignment(Qt::AlignRight);
    average->addWidget(count);
    average->addWidget(mean);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    // Only the total has a stretch factor, so it takes the spare width and pushes the other column
    // to the right edge.
    layout->addLayout(total, 1);
    layout->addLayout(average);
}

QString DashboardSummaryBanner::averageText(double totalWeight, qint64 completedCount)
{
    // 1000 kg over 5 weighings gives a mean of 200. A count of 0 must not reach the division,
    // which would yield NaN or infinity and end up as text.
    const QString average = completedCount > 0 ? DashboardFigures::oneDecimal(totalWeight / double(completedCount)) : QStringLiteral("0");
    return QStringLiteral("Poids moyen: ") + average + QStringLiteral(" kg");
}
