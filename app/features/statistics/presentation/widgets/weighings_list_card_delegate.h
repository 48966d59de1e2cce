#pragma once

#include <QStyledItemDelegate>

// Paints one listed weighing as a card from the list model's roles: the status bar, the code and
// date, "Client", "Produit", the weight and the status badge. Every text is drawn as plain text.
class WeighingsListCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int cardHeight = 72;
    static constexpr int gap = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Weighing tickets: a completed card shows a ticket button at its right; a click on it asks
    // for the ticket of that row.
    void setShowsTicketButton(bool shows) { _showsTicketButton = shows; }
    static QRect ticketButtonRect(const QRect &itemRect);
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;

Q_SIGNALS:
    void ticketRequested(int row);

private:
    bool _hasTicketButton(const QModelIndex &index) const;
    bool _showsTicketButton = false;
};
