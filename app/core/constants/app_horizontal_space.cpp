/*
 * Holds its width fixed and lets its height grow with the layout.
 */
#include "core/constants/app_horizontal_space.h"

AppHorizontalSpace::AppHorizontalSpace(int width, QWidget *parent) : QWidget(parent)
{
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}
