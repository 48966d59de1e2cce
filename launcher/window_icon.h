#pragma once

#include <QIcon>
#include <QPixmap>

// The application's picture (a leaf over a scale on the station's green), drawn at any size; the
// same drawing as packaging/tarvelo.svg.
class WindowIcon {
public:
    static QPixmap pixmap(int size);
    static QIcon icon();
};
