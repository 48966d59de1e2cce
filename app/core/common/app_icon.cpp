/*
 * Draws a ligature name as text in the icon font to get a pixmap, and wraps such pixmaps into a
 * QIcon.
 */
#include "core/common/app_icon.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

bool AppIcon::loadFont()
{
    // The static runs the registration once; Qt returns -1 on failure, and that result is kept
    // without another try.
    static const bool loaded = QFontDatabase::addApplicationFont(QString::fromLatin1(fontFile)) >= 0;
    return loaded;
}

QFont AppIcon::font(int pixelSize)
{
    loadFont();
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(pixelSize);
    return font;
}

QPixmap AppIcon::pixmap(const QString &name, QColor color, int pixelSize)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // At a ratio of 2, a 20-pixel icon gets 40 by 40 real pixels while the painter still works in
    // 0 to 20.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font(pixelSize));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, name);
    return pixmap;
}

QIcon AppIcon::icon(const QString &name, QColor color, int pixelSize, QColor disabledColor)
{
    QIcon icon;
    icon.addPixmap(pixmap(name, color, pixelSize), QIcon::Normal);
    // The default QColor() is invalid, which leaves the disabled look to Qt.
    if (disabledColor.isValid()) {
        icon.addPixmap(pixmap(name, disabledColor, pixelSize), QIcon::Disabled);
    }
    return icon;
}
