#pragma once

#include "features/authentication/presentation/screens/auth_screen.h"

// Shown at the first start on a machine: creates the first administrator's account.
class SetupScreen : public AuthScreen {
    Q_OBJECT
public:
    explicit SetupScreen(std::shared_ptr<AuthCubit> cubit, QWidget *parent = nullptr);

    void _handleCreateAccount();

protected:
    void submit() override { _handleCreateAccount(); }

private:
    void _addTexts();
    void _addNoticeBox();
    QString _usernameRule() const;
    QString _passwordRule() const;
    QString _confirmationRule() const;

    AppFormField *_username = nullptr;
    AppFormField *_password = nullptr;
    AppFormField *_confirmation = nullptr;
};
