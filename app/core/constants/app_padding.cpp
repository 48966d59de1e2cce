/*
 * Wraps one widget in a layout with equal margins, which also makes it a child.
 */
#include "core/constants/app_padding.h"

#include <QVBoxLayout>

AppPadding::AppPadding(int padding, QWidget *content, QWidget *parent) : QWidget(parent), _content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
}
