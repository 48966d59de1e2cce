/*
 * Sets up a read-only table and lays state widgets over its rows. The model supplies the rows,
 * while a ContentSlot in the viewport's layout holds the loading, error or empty widget; each show
 * method replaces the one before, and showRows clears it. The model is not consulted for this, so
 * the owner must call the method that matches the list's state. Column widths are worked out again
 * at each resize.
 */
#include "core/common/record_table_view.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/common/loading_widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int minimumRowHeight = 40;
} // namespace

// Widths are matched to the model's columns by position. The layout sits on the viewport, so a
// state widget covers the rows but leaves the column titles visible.
RecordTableView::RecordTableView(QAbstractItemModel *model, QList<ColumnWidth> widths, const QString &name, QWidget *parent)
    : QTableView(parent), _widths(std::move(widths)), _name(name), _body(new QVBoxLayout(viewport()))
{
    setObjectName(name + QStringLiteral("Table"));
    setModel(model);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    // Together with word wrap this lets a row grow to fit wrapped text, with the minimum height as
    // its floor.
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setMinimumSectionSize(minimumRowHeight);
    QHeaderView *titles = horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setHighlightSections(false);
    // Titles and cells start 16 px into their column. The cells get no vertical padding: the
    // delegate would take it from the height of the action buttons; a minimum row height does it.
    setStyleSheet(QStringLiteral("QTableView { background: transparent; }"
                                 "QTableView::item { border: none; padding: 0px 13px; }"
                                 "QHeaderView { background: %1; border-radius: 8px; }"
                                 "QHeaderView::section { background: transparent; border: none; padding: 8px 16px;"
                                 " font-weight: 600; color: palette(window-text); }")
                      .arg(AppTheme::css(AppTheme::fieldBorder)));
    _body.layout()->setContentsMargins(0, 0, 0, 0);
}

void RecordTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    _fitColumns();
}

// Fixed widths are taken off first and the rest is split by share. With a viewport of 500, one
// fixed column of 100 and shares 2 and 1, 400 is left: the shares get 266 and 133, and the last
// one takes the missing pixel to reach 134.
void RecordTableView::_fitColumns()
{
    int shares = 0;
    int left = viewport()->width();
    for (const ColumnWidth &width : _widths) {
        shares += width.share;
        left -= width.fixed;
    }
    // When the fixed columns alone exceed the viewport, the shared ones get zero rather than a
    // negative width.
    left = qMax(0, left);
    int lastShared = -1;
    int given = 0;
    for (int column = 0; column < _widths.size(); ++column) {
        const ColumnWidth &width = _widths.at(column);
        // The test avoids a division by zero when no column has a share. Multiplying before
        // dividing keeps the integer rounding loss below one pixel per column.
        const int share = shares > 0 ? left * width.share / shares : 0;
        setColumnWidth(column, width.share > 0 ? share : width.fixed);
        if (width.share > 0) {
            lastShared = column;
            given += share;
        }
    }
    if (lastShared >= 0) { // the rounding's leftover goes to the last shared column
        setColumnWidth(lastShared, columnWidth(lastShared) + left - given);
    }
}

void RecordTableView::showLoading()
{
    _body.swap(new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor)));
}

void RecordTableView::showError(const QString &message, std::function<void()> retry)
{
    // Created without a parent: the swap adds it to the viewport's layout, which gives it one.
    auto *box = new QWidget;
    box->setObjectName(_name + QStringLiteral("Error"));
    auto *text = new AppLabel(QStringLiteral("Erreur: ") + message, box);
    text->setObjectName(_name + QStringLiteral("ErrorText"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(dangerColor));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *again = new QPushButton(_retryText, box);
    again->setObjectName(QStringLiteral("retryButton"));
    // If retry calls showLoading, this button is replaced during its own click; the slot deletes
    // it later, so the signal can finish.
    connect(again, &QPushButton::clicked, this, std::move(retry));
    auto *layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(again, 0, Qt::AlignHCenter);
    layout->addStretch();
    _body.swap(box);
}

void RecordTableView::showEmpty(const QString &text)
{
    auto *empty = new AppLabel(text);
    empty->setObjectName(_name + QStringLiteral("EmptyText"));
    empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _body.swap(empty);
}

void RecordTableView::showRows()
{
    // With no widget in the slot, nothing covers the table's rows.
    _body.swap(nullptr);
}

QWidget *RecordTableView::rowActions(const QString &record, std::function<void()> edit, std::function<void()> remove)
{
    // Only the first letter is raised: "member" gives "memberActions", "editMemberButton" and
    // "deleteMemberButton".
    const QString named = record.left(1).toUpper() + record.mid(1);
    auto *actions = new QWidget;
    actions->setObjectName(record + QStringLiteral("Actions"));
    auto *editButton = actionButton(QStringLiteral("edit"), QColor::fromRgba(AppTheme::primaryColor), QStringLiteral("Modifier"),
                                     QStringLiteral("edit%1Button").arg(named), actions);
    auto *removeButton = actionButton(QStringLiteral("delete"), QColor(dangerColor), QStringLiteral("Supprimer"),
                                       QStringLiteral("delete%1Button").arg(named), actions);
    // With the container as context, the connections end when it is deleted.
    connect(editButton, &QToolButton::clicked, actions, std::move(edit));
    connect(removeButton, &QToolButton::clicked, actions, std::move(remove));
    auto *layout = new QHBoxLayout(actions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editButton);
    layout->addWidget(removeButton);
    layout->addStretch();
    // The widget has no parent yet; the caller has to place it, for example as an index widget.
    return actions;
}

QToolButton *RecordTableView::actionButton(const QString &icon, QColor color, const QString &tooltip, const QString &objectName,
                                            QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(AppIcon::icon(icon, color, 20));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
