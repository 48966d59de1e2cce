/*
 * Connects a credentials form to the session in both directions. A click goes to the derived
 * screen's submit(), and each state change comes back to set the button and, for a failure, to
 * show a notice and queue the clearing of the error. Derived screens add their fields and place
 * the button themselves, which fixes the visual order.
 */
#include "features/authentication/presentation/screens/auth_screen.h"

#include "core/common/app_form_field.h"
#include "core/common/app_notice.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/authentication/presentation/widgets/auth_submit_button.h"

#include <QLineEdit>
#include <QVBoxLayout>

AuthScreen::AuthScreen(std::shared_ptr<AuthCubit> cubit, int cardWidth, const QString &buttonLabel, QWidget *parent)
    : AuthCardFrame(cardWidth, parent), _cubit(std::move(cubit)), _button(new AuthSubmitButton(buttonLabel, this))
{
    _button->setObjectName(QStringLiteral("submitButton"));
    // The lambda calls the virtual submit() at click time, when the derived screen is fully
    // constructed.
    connect(_button, &QPushButton::clicked, this, [this] { submit(); });
    connect(_cubit.get(), &CubitBase::stateChanged, this, &AuthScreen::_onStateChanged);
    // The cubit may already be loading when the screen is built, and no signal would announce
    // that, so the button is set once by hand.
    _button->setBusy(isBusy());
}

bool AuthScreen::isBusy() const
{
    return _cubit->is<AuthLoading>();
}

AppFormField *AuthScreen::addField(const QString &objectName, const QString &label, const QString &iconName, bool masked)
{
    auto *field = new AppFormField(label, this);
    field->setObjectName(objectName);
    field->setLeadingIcon(iconName);
    if (masked) {
        field->enablePasswordMasking();
    }
    contentLayout()->addWidget(field);
    return field;
}

bool AuthScreen::check(AppFormField *field, const QString &message)
{
    // An empty message means that the rule passed; setting it also removes an error left by an
    // earlier attempt.
    field->setErrorText(message);
    return message.isEmpty();
}

void AuthScreen::_onStateChanged()
{
    _button->setBusy(isBusy());
    if (const AuthFailureState *failed = _cubit->as<AuthFailureState>()) {
        AppNotice::showError(this, failed->failure.message());
        // Cleared once every observer has seen the failure, not in the middle of its publication.
        QMetaObject::invokeMethod(_cubit.get(), [cubit = _cubit.get()] { cubit->clearError(); }, Qt::QueuedConnection);
    }
}
