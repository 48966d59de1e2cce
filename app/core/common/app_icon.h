#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

// Icons drawn from the Material Icons font by their ligature name ("person", "lock", ...).
class AppIcon {
public:
    static constexpr const char *fontFile =
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

    // Registers the font with the application once; true when it is available.
    static bool loadFont();
    static QFont font(int pixelSize);

    static QPixmap pixmap(const QString &name, QColor color, int pixelSize);
    // An icon whose disabled look uses its own colour.
    static QIcon icon(const QString &name, QColor color, int pixelSize, QColor disabledColor = QColor());
};
