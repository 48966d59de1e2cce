/*
 * Switches a button between its label and a spinner that covers it. The label is kept in a member
 * because the busy state empties the button's text, and setBusy changes text, spinner and enabled
 * state together.
 */
#include "features/authentication/presentation/widgets/auth_submit_button.h"

#include "core/common/app_theme.h"
#include "core/common/loading_widget.h"

AuthSubmitButton::AuthSubmitButton(const QString &label, QWidget *parent)
    : QPushButton(label, parent), _label(label), _spinner(new LoadingWidget(Qt::white, this))
{
    setMinimumHeight(52);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none; border-radius: 16px;"
                                 " font-size: 16px; font-weight: 600; }"
                                 "QPushButton:disabled { background-color: %2; color: white; }")
                      .arg(AppTheme::css(AppTheme::primaryColor), AppTheme::css(AppTheme::secondaryGreen)));
    _spinner->setObjectName(QStringLiteral("busyIndicator"));
    // The spinner lies over the whole button; without this it would take the mouse events meant
    // for the button.
    _spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    _spinner->hide();
}

void AuthSubmitButton::setBusy(bool busy)
{
    _busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : _label);
    _spinner->setVisible(busy);
}

void AuthSubmitButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The spinner is in no layout, so it must be resized by hand to keep covering the button.
    _spinner->setGeometry(rect());
}
