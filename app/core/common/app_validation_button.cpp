/*
 * Runs a stored callback on a click and keeps the pointer shape in step with the enabled state,
 * through one helper shared by the constructor and changeEvent.
 */
#include "core/common/app_validation_button.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"

#include <QEvent>

AppValidationButton::AppValidationButton(std::function<void()> action, bool enabled, const QString &title,
                                         QWidget *parent)
    : QPushButton(title, parent)
{
    setIcon(AppIcon::icon(QStringLiteral("check_circle"), Qt::white, 20, QColor(AppTheme::disabledText)));
    setIconSize(QSize(20, 20));
    setEnabled(enabled);
    // Needed for a button created enabled: setEnabled(true) then changes nothing, so no
    // EnabledChange event would set the pointer.
    _applyPointer();
    connect(this, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // Calling an empty std::function throws, so a button without an action does nothing.
        if (isEnabled() && action) {
            action();
        }
    });
}

void AppValidationButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        _applyPointer();
    }
    QPushButton::changeEvent(event);
}

void AppValidationButton::_applyPointer()
{
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}
