/*
 * Builds a red icon button with a fixed caption that forwards each click to the callback it was
 * given.
 */
#include "core/common/app_cancel_button.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"

AppCancelButton::AppCancelButton(const QString &title, std::function<void()> action, QWidget *parent)
    : QPushButton(QStringLiteral("Annuler"), parent)
{
    Q_UNUSED(title) // every cancel button reads the same
    setIcon(AppIcon::icon(QStringLiteral("cancel"), QColor(AppTheme::errorRed), 20));
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        // Calling an empty std::function throws, so a null action makes the click do nothing.
        if (action) {
            action();
        }
    });
}
