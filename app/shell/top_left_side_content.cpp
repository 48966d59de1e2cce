/*
 * Lays out the left column's top band, its height taken from the title bar so the two line up, and
 * paints a one-pixel line along its bottom edge.
 */
#include "shell/top_left_side_content.h"

#include "core/common/app_theme.h"
#include "shell/top_right_side_content.h"

#include <QHBoxLayout>
#include "core/common/app_label.h"
#include <QPainter>

TopLeftSideContent::TopLeftSideContent(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TopLeftSideContent"));
    setFixedHeight(TopRightSideContent::barHeight);
    auto *name = new AppLabel(QStringLiteral("Tarvelo"), this);
    name->setObjectName(QStringLiteral("appName"));
    name->setAlignment(Qt::AlignCenter);
    name->setStyleSheet(QStringLiteral("color: white; font-size: 22px; font-weight: bold; background: transparent;"));
    auto *layout = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the label off the pixel row where paintEvent draws the line.
    layout->setContentsMargins(0, 0, 0, 1);
    layout->addWidget(name);
}

void TopLeftSideContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(0, height() - 1, width(), 1, QColor::fromRgba(AppTheme::secondaryGreen));
}
