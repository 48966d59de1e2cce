/*
 * Builds the log-in form and checks it before anything reaches the session. The Return key leads
 * from the username to the password and from there to the same handler as the button. Only a form
 * with both fields filled starts the log-in; its outcome comes back through the state handling of
 * the base class.
 */
#include "features/authentication/presentation/screens/login_screen.h"

#include "core/common/app_form_field.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/authentication/presentation/widgets/auth_submit_button.h"

#include "core/common/app_label.h"
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int loginCardWidth = 420;
}

LoginScreen::LoginScreen(std::shared_ptr<AuthCubit> cubit, QWidget *parent)
    : AuthScreen(std::move(cubit), loginCardWidth, QStringLiteral("Se connecter"), parent)
{
    setObjectName(QStringLiteral("LoginScreen"));
    auto *subtitle = new AppLabel(QStringLiteral("Système de gestion des pesées"), this);
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(QStringLiteral("color: #757575; font-size: 14px;"));
    contentLayout()->addWidget(subtitle);

    _username = addField(QStringLiteral("usernameField"), QStringLiteral("Nom d'utilisateur"), QStringLiteral("person"), false);
    // The last argument turns on masking for this field.
    _password = addField(QStringLiteral("passwordField"), QStringLiteral("Mot de passe"), QStringLiteral("lock"), true);
    contentLayout()->addWidget(submitButton());

    connect(_username->lineEdit(), &QLineEdit::returnPressed, _password->lineEdit(), qOverload<>(&QWidget::setFocus));
    connect(_password->lineEdit(), &QLineEdit::returnPressed, this, &LoginScreen::_handleLogin);
}

void LoginScreen::_handleLogin()
{
    // A disabled button blocks clicks but not the Return key in the password field, so a second
    // log-in during a running one is stopped here.
    if (isBusy()) {
        return;
    }
    // Spaces around the name are dropped, so "  anna " logs in as "anna" and a name of spaces
    // counts as empty. The password is used exactly as typed.
    const QString username = _username->text().trimmed();
    bool valid = check(_username, username.isEmpty() ? QStringLiteral("Veuillez entrer votre nom d'utilisateur") : QString());
    // With &= the second check runs even when the first failed, so both fields show or clear their
    // message in one attempt; && would skip it.
    valid &= check(_password, _password->text().isEmpty() ? QStringLiteral("Veuillez entrer votre mot de passe") : QString());
    if (valid) {
        cubit().login(username, _password->text());
    }
}
