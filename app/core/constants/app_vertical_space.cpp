/*
 * Holds its height fixed and lets its width grow with the layout.
 */
#include "core/constants/app_vertical_space.h"

AppVerticalSpace::AppVerticalSpace(int height, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}
