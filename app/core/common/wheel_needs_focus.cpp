#include "core/common/wheel_needs_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {

bool takesTheWheelOnlyFocused(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object);
}

bool holdsTheFocus(const QWidget *widget)
{
    const QWidget *focused = QApplication::focusWidget();
    return widget->hasFocus() || (focused && widget->isAncestorOf(focused));
}

} // namespace

void WheelNeedsFocus::installOn(QApplication &application)
{
    if (application.findChild<WheelNeedsFocus *>(QString(), Qt::FindDirectChildrenOnly)) {
        return;
    }
    application.installEventFilter(new WheelNeedsFocus(&application));
}

bool WheelNeedsFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (!takesTheWheelOnlyFocused(watched)) {
        return false;
    }
    auto *widget = static_cast<QWidget *>(watched);
    // Checked at every event, not only at the polish: a drop-down sets its policy again after it.
    if (widget->focusPolicy() == Qt::WheelFocus) {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    if (event->type() == QEvent::Wheel && !holdsTheFocus(widget)) {
        // Not handled here: the toolkit hands the wheel on to the parents (the scrolled page).
        event->ignore();
        return true;
    }
    return false;
}
