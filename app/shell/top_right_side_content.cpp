/*
 * Shows the title it is given and paints its own background and bottom line, which stay under the
 * label since a parent paints before its children.
 */
#include "shell/top_right_side_content.h"

#include "core/common/app_theme.h"

#include <QHBoxLayout>
#include "core/common/app_label.h"
#include <QPainter>

TopRightSideContent::TopRightSideContent(QWidget *parent) : QWidget(parent), _title(new AppLabel(this))
{
    setObjectName(QStringLiteral("TopRightSideContent"));
    setFixedHeight(barHeight);
    _title->setObjectName(QStringLiteral("pageTitle"));
    _title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 500; color: #202020;"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 1);
    layout->addWidget(_title);
}

void TopRightSideContent::setTitle(const QString &title)
{
    _title->setText(title);
}

QString TopRightSideContent::title() const
{
    return _title->text();
}

void TopRightSideContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The white goes first, as it covers the whole bar: painted second, it would wipe out the line
    // in the last pixel row.
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(0, height() - 1, width(), 1, QColor::fromRgba(AppTheme::disabledFill));
}
