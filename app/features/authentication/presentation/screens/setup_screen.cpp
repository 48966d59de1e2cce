/*
 * Builds the form that creates the first administrator and validates it locally. Each field has a
 * rule that returns the message to show, or an empty string when the value is acceptable. The
 * handler runs all three rules, shows their results under the fields and calls the session only
 * when every one passed. Creation and the log-in that follows are then handled by the cubit, whose
 * states the base class observes.
 */
#include "features/authentication/presentation/screens/setup_screen.h"

#include "core/common/app_form_field.h"
#include "core/common/app_icon.h"
#include "core/common/app_theme.h"
#include "core/constants/app_gaps.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/authentication/presentation/widgets/auth_submit_button.h"

#include <QHBoxLayout>
#include "core/common/app_label.h"
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int setupCardWidth = 480;
// The two minimums also appear as digits in the French messages of the rules below, so a changed
// limit needs its text changed too.
constexpr int minimumUsernameLength = 3;
constexpr int minimumPasswordLength = 4;
} // namespace

SetupScreen::SetupScreen(std::shared_ptr<AuthCubit> cubit, QWidget *parent)
    : AuthScreen(std::move(cubit), setupCardWidth, QStringLiteral("Créer le compte"), parent)
{
    setObjectName(QStringLiteral("SetupScreen"));
    // The calls from here to the submit button append to one vertical layout, so their order is
    // the order on screen.
    _addTexts();
    _username = addField(QStringLiteral("usernameField"), QStringLiteral("Nom d'utilisateur"), QStringLiteral("person"), false);
    _password = addField(QStringLiteral("passwordField"), QStringLiteral("Mot de passe"), QStringLiteral("lock"), true);
    _confirmation = addField(QStringLiteral("confirmationField"), QStringLiteral("Confirmer le mot de passe"),
                             QStringLiteral("lock_outline"), true);
    _addNoticeBox();
    contentLayout()->addWidget(submitButton());

    connect(_username->lineEdit(), &QLineEdit::returnPressed, _password->lineEdit(), qOverload<>(&QWidget::setFocus));
    connect(_password->lineEdit(), &QLineEdit::returnPressed, _confirmation->lineEdit(), qOverload<>(&QWidget::setFocus));
    // Return moves through the fields and submits from the last one, so the account can be created
    // without the mouse.
    connect(_confirmation->lineEdit(), &QLineEdit::returnPressed, this, &SetupScreen::_handleCreateAccount);
}

void SetupScreen::_addTexts()
{
    auto *heading = new AppLabel(QStringLiteral("Configuration initiale"), this);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("color: #424242; font-size: 20px; font-weight: 600;"));
    contentLayout()->addWidget(heading);

    auto *welcome = new AppLabel(QStringLiteral("Bienvenue ! Veuillez créer votre compte administrateur pour commencer."), this);
    welcome->setObjectName(QStringLiteral("welcome"));
    welcome->setAlignment(Qt::AlignCenter);
    // Needed because the sentence is wider than the card; without wrapping it would be cut off or
    // would push against the fixed width.
    welcome->setWordWrap(true);
    welcome->setStyleSheet(QStringLiteral("color: #757575; font-size: 14px;"));
    contentLayout()->addWidget(welcome);
}

void SetupScreen::_addNoticeBox()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("adminNotice"));
    // Asks Qt to paint this plain widget's background from the style sheet.
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object: a bare QWidget rule would also match the labels inside
    // and give each of them the border and fill.
    box->setStyleSheet(QStringLiteral("QWidget#adminNotice { background-color: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(AppTheme::css(AppTheme::fieldFill), AppTheme::css(AppTheme::fieldBorder)));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(AppGaps::medium);
    auto *icon = new AppLabel(box);
    icon->setPixmap(AppIcon::pixmap(QStringLiteral("info"), QColor(AppTheme::primaryColor), 20));
    auto *text = new AppLabel(QStringLiteral("Ce compte sera le compte administrateur principal. "
                                           "Vous pourrez ensuite créer d'autres utilisateurs."),
                            box);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 12px; color: #424242; background: transparent; border: none;"));
    // The icon keeps its own width and stays level with the first line of text; the text, with
    // stretch 1, takes the rest of the row.
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    contentLayout()->addWidget(box);
}

// Returns the first broken rule only. The length is measured after trimming: " ab " becomes "ab",
// size 2, and is refused, while "abc" passes with exactly 3.
QString SetupScreen::_usernameRule() const
{
    const QString username = _username->text().trimmed();
    if (username.isEmpty()) {
        return QStringLiteral("Veuillez entrer un nom d'utilisateur");
    }
    if (username.size() < minimumUsernameLength) {
        return QStringLiteral("Le nom d'utilisateur doit contenir au moins 3 caractères");
    }
    return {};
}

// Not trimmed, unlike the username: spaces count, so "a b " has size 4 and passes, while "abc" is
// refused.
QString SetupScreen::_passwordRule() const
{
    if (_password->text().isEmpty()) {
        return QStringLiteral("Veuillez entrer un mot de passe");
    }
    if (_password->text().size() < minimumPasswordLength) {
        return QStringLiteral("Le mot de passe doit contenir au moins 4 caractères");
    }
    return {};
}

QString SetupScreen::_confirmationRule() const
{
    // Tested before the comparison so that an untouched field asks for the confirmation instead of
    // reporting a mismatch.
    if (_confirmation->text().isEmpty()) {
        return QStringLiteral("Veuillez confirmer le mot de passe");
    }
    // An exact comparison, sensitive to case and spaces, as neither password is trimmed anywhere
    // in this form.
    if (_confirmation->text() != _password->text()) {
        return QStringLiteral("Les mots de passe ne correspondent pas");
    }
    return {};
}

void SetupScreen::_handleCreateAccount()
{
    // Return in the confirmation field gets here even while the button is disabled, so this test
    // prevents a second creation during a running operation.
    if (isBusy()) {
        return;
    }
    bool valid = check(_username, _usernameRule());
    // &= instead of && so that every rule runs and each field's message is refreshed, even after
    // an earlier field failed.
    valid &= check(_password, _passwordRule());
    valid &= check(_confirmation, _confirmationRule());
    if (valid) {
        // Trimmed again because _usernameRule judged the trimmed text; the name sent must be the
        // one that was checked.
        cubit().createFirstAdmin(_username->text().trimmed(), _password->text());
    }
}
