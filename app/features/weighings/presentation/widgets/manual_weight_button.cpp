/*
 * Builds the flat, icon-bearing button for typing a weight; the caller places it, connects its
 * click and decides when it is visible, while the parent owns it.
 */
#include "features/weighings/presentation/widgets/manual_weight_button.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"

#include <QPushButton>

QPushButton *ManualWeightButton::create(QWidget *parent)
{
    auto *button = new QPushButton(AppIcon::icon(QStringLiteral("edit"), QColor(AppTheme::primaryColor), 20),
                                   QStringLiteral("Saisie manuelle"), parent);
    button->setObjectName(QStringLiteral("manualWeightButton"));
    button->setIconSize(QSize(20, 20));
    button->setFlat(true);
    return button;
}
