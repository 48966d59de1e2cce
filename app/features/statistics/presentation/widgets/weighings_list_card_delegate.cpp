/*
 * Paints each row straight from the model's roles and handles clicks on its ticket button, without
 * creating a widget per row. Nothing about a row is stored here; the one setting is whether ticket
 * buttons are shown. Painting and mouse handling both rely on _hasTicketButton and
 * ticketButtonRect, so the area that reacts is the one that is drawn. A change to the button's
 * place or condition belongs in those two methods.
 */
#include "features/statistics/presentation/widgets/weighings_list_card_delegate.h"

#include "features/statistics/presentation/widgets/weighings_list_model.h"
#include "features/statistics/presentation/widgets/weighings_list_texts.h"

#include "core/common/app_icon.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor darkText(0x21, 0x21, 0x21);
const QColor greyText(0x75, 0x75, 0x75);
const QColor cardBorder(0xE0, 0xE0, 0xE0);
constexpr int ticketButtonSize = 32;

// A role the model has no value for gives an invalid variant and so an empty string, which leaves
// its place on the card blank.
QString roleText(const QModelIndex &index, int role)
{
    return index.data(role).toString();
}

// A titled column of the card: the title small and grey, the value under it.
void drawField(QPainter *painter, const QRect &area, const QString &title, const QString &value, const QFont &base,
               bool boldValue = false)
{
    QFont small = base;
    // A base of 10 points gives a title of 8.5 points.
    small.setPointSizeF(base.pointSizeF() * 0.85);
    painter->setFont(small);
    painter->setPen(greyText);
    const QFontMetrics smallMetrics(small);
    painter->drawText(QRect(area.left(), area.top(), area.width(), smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(title, Qt::ElideRight, area.width()));
    QFont valueFont = base;
    valueFont.setBold(boldValue);
    painter->setFont(valueFont);
    painter->setPen(darkText);
    const QFontMetrics valueMetrics(valueFont);
    // The value sits 2 pixels under the title's line. Line heights come from the font metrics, so
    // only the left, top and width of area matter, not its height.
    painter->drawText(QRect(area.left(), area.top() + smallMetrics.height() + 2, area.width(), valueMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, valueMetrics.elidedText(value, Qt::ElideRight, area.width()));
}

} // namespace

// The row is 72 + 8 = 80 pixels high. The gap is part of the row, and paint leaves it free as 4
// pixels above and 4 below the card.
QSize WeighingsListCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The view stretches each card to its whole width; the hint sets the height.
    return QSize(320, cardHeight + gap);
}

void WeighingsListCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses the same painter for other rows, so pen, font and render hint are put back by
    // the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The right edge comes in by one pixel to keep the outline inside the row. ticketButtonRect
    // repeats this calculation, and the two must stay equal.
    const QRect card = option.rect.adjusted(0, gap / 2, -1, -gap / 2);
    QPainterPath outline;
    outline.addRoundedRect(card, 8, 8);
    painter->fillPath(outline, Qt::white);
    painter->setPen(cardBorder);
    painter->drawPath(outline);

    const QVariant statusValue = index.data(WeighingsListModel::StatusRole);
    // A row without a status gets a bar in the border grey and, further down, no badge.
    const QColor statusColor =
        statusValue.isValid() ? WeighingsListTexts::statusColor(WeighingStatus(statusValue.toInt())) : cardBorder;
    painter->fillRect(QRect(card.left() + 8, card.top() + 10, 4, card.height() - 20), statusColor);

    const QFont base = option.font;
    const int top = card.top() + 12;
    const int height = card.height() - 24;
    const int left = card.left() + 24;
    const int badgeWidth = 90;
    // The room is kept on every card while the buttons are switched on, even on cards without one,
    // so that columns and badges line up from row to row.
    const int ticketRoom = _showsTicketButton ? ticketButtonSize + 8 : 0;
    // For a row 800 pixels wide starting at 0, card.right() is 798 and left is 24. Without ticket
    // buttons usable is 798 - 16 - 90 - 24 = 668 and a column is 133 pixels; with them usable is
    // 628 and a column is 125. Each text then takes 8 pixels less than its column, which separates
    // neighbours.
    const int usable = card.right() - 16 - badgeWidth - ticketRoom - left;
    const int column = usable / 5; // code and date, producer, product, weight, amount

    // Code in bold, the reference date under it.
    QFont bold = base;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(darkText);
    const QFontMetrics boldMetrics(bold);
    painter->drawText(QRect(left, top, column - 8, boldMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      boldMetrics.elidedText(roleText(index, WeighingsListModel::CodeRole), Qt::ElideRight, column - 8));
    painter->setFont(base);
    painter->setPen(greyText);
    const QFontMetrics metrics(base);
    painter->drawText(QRect(left, top + boldMetrics.height() + 2, column - 8, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      roleText(index, WeighingsListModel::DateRole));

    drawField(painter, QRect(left + column, top, column - 8, height), QStringLiteral("Client"),
              roleText(index, WeighingsListModel::FarmerRole), base);
    drawField(painter, QRect(left + 2 * column, top, column - 8, height), QStringLiteral("Produit"),
              roleText(index, WeighingsListModel::ProductRole), base);
    // The title of this field comes from the model too, so it can differ between rows, unlike the
    // fixed titles beside it.
    drawField(painter, QRect(left + 3 * column, top, column - 8, height), roleText(index, WeighingsListModel::WeightLabelRole),
              roleText(index, WeighingsListModel::WeightRole), base, true);
    drawField(painter, QRect(left + 4 * column, top, column - 8, height), QStringLiteral("Montant"),
              roleText(index, WeighingsListModel::AmountRole), base, true);

    // The status badge, in the status colour on a pale background of it.
    if (statusValue.isValid()) {
        const QRect badge(card.right() - 16 - ticketRoom - badgeWidth, card.center().y() - 12, badgeWidth, 24);
        QColor pale = statusColor;
        // An alpha of 32 out of 255 leaves about an eighth of the colour, so the text in the full
        // colour stays readable on it.
        pale.setAlpha(32);
        QPainterPath badgePath;
        badgePath.addRoundedRect(badge, 12, 12);
        painter->fillPath(badgePath, pale);
        painter->setPen(statusColor);
        painter->setFont(bold);
        painter->drawText(badge, Qt::AlignCenter, roleText(index, WeighingsListModel::StatusLabelRole));
    }
    if (_hasTicketButton(index)) {
        // Takes the whole row and not card, because ticketButtonRect removes the gap itself.
        const QRect button = ticketButtonRect(option.rect);
        QPainterPath round;
        round.addEllipse(button);
        painter->fillPath(round, QColor(0xE8, 0xF5, 0xE9));
        // The inset of 6 pixels on each side leaves 20 of the 32, the same size the icon is
        // requested in, so it is not scaled to fit.
        painter->drawPixmap(button.adjusted(6, 6, -6, -6), AppIcon::pixmap(QStringLiteral("receipt"), QColor(0x2E, 0x7D, 0x32), ticketButtonSize - 12));
    }
    painter->restore();
}

// For a row of 800 by 80 pixels at the origin, the card ends at x 798 and its centre is at y 39,
// so the button starts at 754, 23 and measures 32 by 32.
QRect WeighingsListCardDelegate::ticketButtonRect(const QRect &itemRect)
{
    const QRect card = itemRect.adjusted(0, gap / 2, -1, -gap / 2);
    return QRect(card.right() - 12 - ticketButtonSize, card.center().y() - ticketButtonSize / 2, ticketButtonSize, ticketButtonSize);
}

bool WeighingsListCardDelegate::_hasTicketButton(const QModelIndex &index) const
{
    // Validity is tested before the conversion, since toInt turns a missing status into 0, which
    // could pass for a real one.
    const QVariant status = index.data(WeighingsListModel::StatusRole);
    return _showsTicketButton && status.isValid() && WeighingStatus(status.toInt()) == WeighingStatus::completed;
}

bool WeighingsListCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                            const QModelIndex &index)
{
    // The event type is checked before the cast to QMouseEvent below. Acting on the release gives
    // one request per click.
    if (event->type() == QEvent::MouseButtonRelease && _hasTicketButton(index)) {
        const auto *click = static_cast<QMouseEvent *>(event);
        if (click->button() == Qt::LeftButton && ticketButtonRect(option.rect).contains(click->position().toPoint())) {
            Q_EMIT ticketRequested(index.row());
            // Returning true marks the release as handled, and the base class does not see it. All
            // other events go on to the base class.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
