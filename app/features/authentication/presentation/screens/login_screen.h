#pragma once

#include "features/authentication/presentation/screens/auth_screen.h"

// Shown before anyone is logged in when users exist on this machine.
class LoginScreen : public AuthScreen {
    Q_OBJECT
public:
    explicit LoginScreen(std::shared_ptr<AuthCubit> cubit, QWidget *parent = nullptr);

    void _handleLogin();

protected:
    void submit() override { _handleLogin(); }

private:
    AppFormField *_username;
    AppFormField *_password;
};
