/*
 * Paints a fan of translucent leaves rising from the bottom edge of a fixed-height strip. Each
 * paint builds the leaf table from the current height and draws the leaves in order, later ones
 * over earlier ones.
 */
#include "shell/bottom_left_side_content.h"

#include "core/common/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
struct Leaf {
    QPointF base;
    double length;
    // Degrees clockwise from vertical; a negative value leans left.
    double angle;
    int alpha;
};

// One leaf: two arcs meeting at the tip, and its midrib.
void drawLeaf(QPainter &painter, const Leaf &leaf, const QColor &fill)
{
    painter.save();
    // Moving the origin to the base before rotating makes the leaf turn about its base; the shape
    // is then drawn straight up, along negative y.
    painter.translate(leaf.base);
    painter.rotate(leaf.angle);
    // Sets how far the curves' control points lie to the side: a length of 150 gives 57.
    const double width = leaf.length * 0.38;
    QPainterPath shape;
    shape.moveTo(0, 0);
    shape.cubicTo(width, -leaf.length * 0.25, width * 0.8, -leaf.length * 0.8, 0, -leaf.length);
    shape.cubicTo(-width * 0.8, -leaf.length * 0.8, -width, -leaf.length * 0.25, 0, 0);
    QColor color = fill;
    color.setAlpha(leaf.alpha);
    painter.fillPath(shape, color);
    painter.setPen(QPen(QColor(255, 255, 255, leaf.alpha / 2), 1.2));
    painter.drawLine(QPointF(0, 0), QPointF(0, -leaf.length * 0.92));
    painter.restore();
}
} // namespace

BottomLeftSideContent::BottomLeftSideContent(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BottomLeftSideContent"));
    setFixedHeight(pictureHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BottomLeftSideContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green = QColor::fromRgba(AppTheme::lightGreen);
    const QPointF root(12, height());
    const Leaf leaves[] = {
        {root, 150, 8, 110},  {root, 130, 32, 95},  {root, 110, 58, 85}, {root, 95, -14, 80},
        {QPointF(60, height()), 90, 22, 70}, {QPointF(60, height()), 70, 62, 60},
    };
    for (const Leaf &leaf : leaves) {
        drawLeaf(painter, leaf, green);
    }
}
