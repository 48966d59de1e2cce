#pragma once

#include "features/authentication/presentation/widgets/auth_card_frame.h"

#include <memory>

class AppFormField;
class AuthCubit;
class AuthSubmitButton;

// What the log-in and set-up screens share: the card frame, the session they hand the typed
// credentials to, the busy button while an operation runs, and the red notice when an operation
// fails (after which the error is cleared).
class AuthScreen : public AuthCardFrame {
    Q_OBJECT
public:
    AuthScreen(std::shared_ptr<AuthCubit> cubit, int cardWidth, const QString &buttonLabel, QWidget *parent = nullptr);

    AuthSubmitButton *submitButton() const { return _button; }

protected:
    AuthCubit &cubit() const { return *_cubit; }
    bool isBusy() const;
    // Validates the form and, when every rule passes, starts the operation.
    virtual void submit() = 0;

    AppFormField *addField(const QString &objectName, const QString &label, const QString &iconName, bool masked);
    // Shows the message under the field (none clears it) and tells whether the rule passed.
    static bool check(AppFormField *field, const QString &message);

private:
    void _onStateChanged();

    std::shared_ptr<AuthCubit> _cubit;
    AuthSubmitButton *_button;
};
