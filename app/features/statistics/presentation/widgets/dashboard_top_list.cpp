/*
 * Turns farmer or product statistics into display rows and stacks them in a white card. The of
 * overloads reduce both kinds to TopListItem, so the card's code needs to know only one type. The
 * constructor walks the items once and gives each a rank from its position; it neither sorts nor
 * limits them, so the caller must pass them in ranking order. Each row is a widget of its own,
 * with a badge, a name that shrinks to fit, a count and a weight.
 */
#include "features/statistics/presentation/widgets/dashboard_top_list.h"

#include "core/common/app_label.h"
#include "features/statistics/presentation/widgets/dashboard_figures.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int badgeSize = 28;

// The pointers refer to string literals, which live as long as the program, so the struct can be
// copied and returned freely.
struct BadgeColours {
    const char *fill;
    const char *text;
};

// Ranks start at 1. From rank 4 on, the pale fill takes a dark grey text, as white would hardly
// show on it.
BadgeColours badgeColoursFor(int rank)
{
    switch (rank) {
    case 1: return {"#FFC107", "white"}; // gold
    case 2: return {"#BDBDBD", "white"}; // silver
    case 3: return {"#BCAAA4", "white"}; // bronze
    default: return {"#EEEEEE", "#616161"};
    }
}

// A name too long for its place ends with an ellipsis; the whole name stays in the tooltip.
class ElidedLabel : public AppLabel {
public:
    ElidedLabel(const QString &text, QWidget *parent) : AppLabel(text, parent), _full(text)
    {
        setToolTip(text);
        setMinimumWidth(40);
        // Ignored makes the layout disregard the width the text asks for, so a long name cannot
        // widen the row; the minimum of 40 pixels still holds.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    const QString &fullText() const { return _full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        AppLabel::resizeEvent(event);
        // Cuts from the full name and not from the text on display, which may already be
        // shortened. That way a label that grows wider gets its letters back.
        setText(fontMetrics().elidedText(_full, Qt::ElideRight, width()));
    }

private:
    QString _full;
};

} // namespace

// The weight becomes text here, so an item can no longer be sorted by weight; the count stays a
// number until the row is built.
TopListItem TopListItem::of(const FarmerStat &stat)
{
    return {stat.name, DashboardFigures::kilograms(stat.totalWeight), stat.count};
}

TopListItem TopListItem::of(const ProductStat &stat)
{
    return {stat.name, DashboardFigures::kilograms(stat.totalWeight), stat.count};
}

DashboardTopList::DashboardTopList(const QString &objectName, const QString &title, const QList<TopListItem> &items, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setStyleSheet(QStringLiteral("DashboardTopList { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    auto *heading = new AppLabel(title, this);
    heading->setObjectName(QStringLiteral("title"));
    heading->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    layout->addWidget(heading);
    // With no items the loop below does not run, and the card holds just its heading and this
    // text.
    if (items.isEmpty()) {
        auto *empty = new AppLabel(QStringLiteral("Aucune donnee"), this);
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty);
    }
    for (int i = 0; i < items.size(); ++i) {
        layout->addWidget(_buildRow(i + 1, items[i]));
    }
    // Takes up the height left over, so the rows stay together at the top when the card is taller
    // than its content.
    layout->addStretch();
}

QWidget *DashboardTopList::_buildRow(int rank, const TopListItem &item)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("topListRow%1").arg(rank));
    auto *name = new ElidedLabel(item.name, row);
    name->setObjectName(QStringLiteral("name"));
    name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    auto *count = new AppLabel(DashboardFigures::weighings(item.count), row);
    count->setObjectName(QStringLiteral("count"));
    count->setStyleSheet(QStringLiteral("color: #757575; font-size: 12px;"));
    auto *value = new AppLabel(item.value, row);
    value->setObjectName(QStringLiteral("value"));
    value->setStyleSheet(QStringLiteral("font-weight: 700;"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(name);
    texts->addWidget(count);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(_buildBadge(rank, row));
    // The name asks for no width of its own, so this stretch is what gives it the room left by the
    // badge and the weight.
    layout->addLayout(texts, 1);
    layout->addWidget(value);
    return row;
}

QWidget *DashboardTopList::_buildBadge(int rank, QWidget *parent)
{
    const BadgeColours colours = badgeColoursFor(rank);
    auto *badge = new AppLabel(QString::number(rank), parent);
    badge->setObjectName(QStringLiteral("rank"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(badgeSize, badgeSize);
    // The first arg call fills %1 and %2 together and the second fills %3. The radius is half the
    // side, 28 / 2 = 14, which turns the square label into a circle.
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: %3px; font-weight: 700;")
                             .arg(QLatin1String(colours.fill), QLatin1String(colours.text))
                             .arg(badgeSize / 2));
    return badge;
}
