/*
 * Places items left to right and starts a new line when the next one would cross the right edge.
 * The same routine, _arrange(), measures and places: heightForWidth() runs it without moving
 * anything, setGeometry() runs it to set the positions, so the height promised matches the lines
 * drawn. The layout owns the items in its list and deletes those left when it is destroyed.
 */
#include "features/statistics/presentation/widgets/weighings_list_flow_layout.h"

#include <QWidget>

WeighingsListFlowLayout::WeighingsListFlowLayout(QWidget *parent, int spacing) : QLayout(parent), _gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WeighingsListFlowLayout::~WeighingsListFlowLayout()
{
    while (QLayoutItem *item = takeAt(0)) {
        delete item;
    }
}

void WeighingsListFlowLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

QLayoutItem *WeighingsListFlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

QSize WeighingsListFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : _items) {
        size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void WeighingsListFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int WeighingsListFlowLayout::_arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : _items) {
        if (item->widget() && item->widget()->isHidden()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        // QRect::right() is x + width - 1, hence the + 1. In a width of 100 with a gap of 12,
        // three items 40 wide start at 0, 52 and 104: the second ends at 92 and stays, the third
        // would end at 144 and wraps. The first test keeps an item wider than the area on the line
        // it starts, with no blank line before it.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + _gap;
            lineHeight = 0;
        }
        if (apply) {
            item->setGeometry(QRect(QPoint(x, y), hint));
        }
        x += hint.width() + _gap;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // y began below the top margin, so only the bottom margin is still to be added.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}
