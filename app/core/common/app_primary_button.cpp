/*
 * Builds a titled icon button that forwards each click to the callback it was given.
 */
#include "core/common/app_primary_button.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"

AppPrimaryButton::AppPrimaryButton(const QString &title, const QString &iconName, std::function<void()> action,
                                   QWidget *parent)
    : QPushButton(title, parent)
{
    // The last colour is used for the icon while the button is disabled.
    setIcon(AppIcon::icon(iconName, QColor(AppTheme::primaryColor), 20, QColor(AppTheme::disabledText)));
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
}
