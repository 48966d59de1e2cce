/*
 * Draws the picture in code on a 256-unit square and scales it, so icon() gets each size redrawn
 * rather than shrunk from one bitmap.
 */
#include "window_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap WindowIcon::pixmap(int size)
{
    QPixmap picture(size, size);
    // A new pixmap holds undefined pixels; this also leaves the corners outside the rounded square
    // see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 0.125, so the 240-unit square comes out 30 pixels wide.
    painter.scale(size / 256.0, size / 256.0);

    QLinearGradient background(8, 0, 248, 0);
    background.setColorAt(0, QColor(0x2C, 0x60, 0x2E));
    background.setColorAt(1, QColor(0x0D, 0x49, 0x0F));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);

    // Two curves mirrored about x = 128: 170 and 86 lie 42 units either side, 176 and 80 lie 48.
    QPainterPath leaf;
    leaf.moveTo(128, 40);
    leaf.cubicTo(170, 62, 176, 112, 128, 138);
    leaf.cubicTo(80, 112, 86, 62, 128, 40);
    painter.fillPath(leaf, QColor(0x9F, 0xC2, 0x9F));
    painter.setPen(QPen(QColor(0x0D, 0x49, 0x0F), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(128, 52), QPointF(128, 132));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({QPointF(60, 150), QPointF(196, 150), QPointF(180, 176), QPointF(76, 176)}));
    painter.drawRect(QRectF(120, 176, 16, 30));
    painter.drawRoundedRect(QRectF(78, 204, 100, 16), 8, 8);
    return picture;
}

QIcon WindowIcon::icon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addPixmap(pixmap(size));
    }
    return icon;
}
