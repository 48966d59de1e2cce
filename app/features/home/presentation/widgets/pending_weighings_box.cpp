/*
 * Fills a home box with the first pending weighings, a badge holding their full number and, when
 * some are left out, a line saying how many. The list and the number come separately, so they are
 * reconciled before anything is drawn. An empty box shows a message instead of rows.
 */
#include "features/home/presentation/widgets/pending_weighings_box.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "features/home/presentation/home_texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Shared by the box's title, its icon and the badge, so they stay in one colour.
const QColor pendingColor(0xF5, 0x7C, 0x00);

// Creates a label owned by `parent`; the caller still has to put it into a layout.
AppLabel *text(const QString &content, const QString &objectName, const QString &style, QWidget *parent)
{
    auto *label = new AppLabel(content, parent);
    label->setObjectName(objectName);
    label->setStyleSheet(style);
    return label;
}
} // namespace

PendingWeighingsBox::PendingWeighingsBox(const QList<WeighingEntity> &firstPending, int pendingCount, QWidget *parent)
    : HomeBox(QStringLiteral("pending_actions"), QStringLiteral("Pesees en attente"), pendingColor, QStringLiteral("pendingWeighingsBox"),
              parent)
{
    // The box applies its own limit, so a longer list is cut here and the rest is covered by the
    // "autres" line.
    const QList<WeighingEntity> listed = firstPending.mid(0, shown);
    // The count is read just before the list; a weighing added in between must not give "+ -1".
    const int count = std::max(pendingCount, int(firstPending.size()));
    auto *badge = text(QString::number(count), QStringLiteral("pendingBadge"),
                       QStringLiteral("background: %1; color: white; font-weight: bold; border-radius: 10px; padding: 2px 10px;")
                           .arg(pendingColor.name()),
                       this);
    addToTitleRow(badge);
    // The count is at least the size of the given list, so zero means there is no row to draw and
    // returning early drops nothing.
    if (count == 0) {
        body()->addWidget(_empty());
        return;
    }
    for (const WeighingEntity &weighing : listed) {
        body()->addWidget(_row(weighing));
    }
    // Compared with the rows really drawn: a count of 8 with 5 rows gives "+ 3 autres en attente",
    // and equal numbers give no line at all.
    if (count > listed.size()) {
        auto *more = text(QStringLiteral("+ %1 autres en attente").arg(count - listed.size()), QStringLiteral("pendingMore"),
                          QStringLiteral("color: grey;"), this);
        more->setAlignment(Qt::AlignCenter);
        body()->addWidget(more);
    }
}

// Lays a weighing out as a grid of two columns: code above names on the left, first weight above
// first date on the right.
QWidget *PendingWeighingsBox::_row(const WeighingEntity &weighing)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("pendingRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    // The selector limits the fill to the row itself; a bare rule would also reach the labels
    // inside it. All rows share the name, and each carries its own style sheet.
    row->setStyleSheet(QStringLiteral("#pendingRow { background: %1; border-radius: 8px; }").arg(AppTheme::css(AppTheme::fieldFill)));
    const QString primary = AppTheme::css(AppTheme::primaryColor);
    auto *weight = text(HomeTexts::firstWeight(weighing), QStringLiteral("pendingWeight"),
                        QStringLiteral("font-weight: bold; color: %1;").arg(primary), row);
    auto *date = text(HomeTexts::dayAndTime(weighing.weighingDate1), QStringLiteral("pendingDate"), QStringLiteral("color: grey;"), row);
    weight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(text(weighing.weighingCode, QStringLiteral("pendingCode"), QStringLiteral("font-weight: 600;"), row), 0, 0);
    // Each name falls back to a dash on its own, so the separator is always there: without a
    // farmer or a product the text reads "- • -".
    layout->addWidget(text(HomeTexts::nameOrDash(weighing.farmerName) + QStringLiteral(" • ") + HomeTexts::nameOrDash(weighing.productName),
                           QStringLiteral("pendingNames"), QStringLiteral("color: grey;"), row),
                      1, 0);
    layout->addWidget(weight, 0, 1);
    layout->addWidget(date, 1, 1);
    // The left column takes the spare width, which pushes weights and dates to the right edge in
    // every row.
    layout->setColumnStretch(0, 1);
    return row;
}

// Stands in for the rows when nothing is pending: a check mark above a message, both centred.
QWidget *PendingWeighingsBox::_empty()
{
    auto *empty = new QWidget(this);
    auto *check = new AppLabel(empty);
    check->setPixmap(AppIcon::pixmap(QStringLiteral("check_circle"), QColor::fromRgba(AppTheme::successGreen), 36));
    check->setAlignment(Qt::AlignCenter);
    auto *message = text(QStringLiteral("Aucune pesee en attente"), QStringLiteral("pendingEmpty"), QStringLiteral("color: grey;"), empty);
    message->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(empty);
    layout->addWidget(check);
    layout->addWidget(message);
    return empty;
}
