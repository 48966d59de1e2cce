#pragma once

#include <QWidget>

#include <memory>

class AuthCubit;
class QLabel;

// The logged-in user's box: role badge, name, role and the log-out button (which asks first).
// It takes no room while nobody is logged in.
class UserInfoSection : public QWidget {
    Q_OBJECT
public:
    explicit UserInfoSection(std::shared_ptr<AuthCubit> authCubit, QWidget *parent = nullptr);

private:
    void _onAuthState();
    void _showLogoutDialog();

    std::shared_ptr<AuthCubit> _authCubit;
    QLabel *_badge;
    QLabel *_name;
    QLabel *_role;
};
