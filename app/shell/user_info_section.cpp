/*
 * Shows who is logged in, following AuthCubit: each state change either refills the badge, name
 * and role or hides the whole box. The log-out button only opens a confirmation dialog, and
 * accepting it calls the cubit's logout(). The box is not updated there; it reacts to the state
 * the cubit then reports, like any other change.
 */
#include "shell/user_info_section.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"
#include "core/common/confirmation_dialog.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"

#include <QHBoxLayout>
#include "core/common/app_label.h"
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int badgeSize = 40;

QString roleIcon(UserRole role)
{
    switch (role) {
    case UserRole::superAdmin:
        return QStringLiteral("admin_panel_settings");
    case UserRole::admin:
        return QStringLiteral("shield");
    // Leaves the switch for the return after it, which also serves a value outside the
    // enumeration.
    case UserRole::operator_:
        break;
    }
    return QStringLiteral("person");
}
} // namespace

UserInfoSection::UserInfoSection(std::shared_ptr<AuthCubit> authCubit, QWidget *parent)
    : QWidget(parent), _authCubit(std::move(authCubit)), _badge(new AppLabel(this)), _name(new AppLabel(this)),
      _role(new AppLabel(this))
{
    setObjectName(QStringLiteral("UserInfoSection"));
    // A QWidget subclass does not paint its style sheet background without this attribute, so the
    // rounded box would be missing.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#UserInfoSection { background: rgba(255, 255, 255, 40); border-radius: 12px; }"
                                 "QLabel { background: transparent; }"));

    _badge->setObjectName(QStringLiteral("roleBadge"));
    _badge->setFixedSize(badgeSize, badgeSize);
    _badge->setAlignment(Qt::AlignCenter);
    // Half the side as radius turns the square into a disc: 40 / 2 gives 20px.
    _badge->setStyleSheet(QStringLiteral("background: white; border-radius: %1px;").arg(badgeSize / 2));
    _name->setObjectName(QStringLiteral("userName"));
    _name->setStyleSheet(QStringLiteral("color: white; font-weight: 600; font-size: 14px;"));
    _role->setObjectName(QStringLiteral("userRole"));
    _role->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 180); font-size: 12px;"));

    auto *logout = new QToolButton(this);
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setToolTip(QStringLiteral("Déconnexion"));
    logout->setIcon(AppIcon::icon(QStringLiteral("logout"), Qt::white, 22));
    logout->setAutoRaise(true);
    logout->setCursor(Qt::PointingHandCursor);
    connect(logout, &QToolButton::clicked, this, &UserInfoSection::_showLogoutDialog);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_name);
    texts->addWidget(_role);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 10, 8, 10);
    layout->addWidget(_badge);
    layout->addLayout(texts, 1);
    layout->addWidget(logout);

    connect(_authCubit.get(), &CubitBase::stateChanged, this, &UserInfoSection::_onAuthState);
    // The signal tells only of later changes, so the state already reached is read here; without
    // this the box would stay empty until the next one.
    _onAuthState();
}

void UserInfoSection::_onAuthState()
{
    const auto *authenticated = _authCubit->as<AuthAuthenticated>();
    // A hidden widget gets no space from its parent's layout. The labels keep their old texts
    // meanwhile, and they are refilled below at the next log-in.
    setVisible(authenticated != nullptr);
    if (!authenticated) {
        return;
    }
    const UserEntity &user = authenticated->user;
    _badge->setPixmap(AppIcon::pixmap(roleIcon(user.role), QColor::fromRgba(AppTheme::primaryColor), 24));
    // The username is optional; without one the label is empty and the role still shows.
    _name->setText(user.username.value_or(QString()));
    _role->setText(userRoleLabel(user.role));
}

void UserInfoSection::_showLogoutDialog()
{
    auto *dialog = new ConfirmationDialog(QStringLiteral("Déconnexion"), QStringLiteral("Voulez-vous vraiment vous déconnecter ?"),
                                          QStringLiteral("Déconnexion"),
                                          QStringLiteral("background: #D32F2F; color: white; border-radius: 8px; padding: 8px 16px;"),
                                          this);
    dialog->setObjectName(QStringLiteral("logoutDialog"));
    // The lambda holds its own share of the cubit, so the call does not depend on this box still
    // being there.
    connect(dialog, &QDialog::accepted, _authCubit.get(), [cubit = _authCubit] { cubit->logout(); });
    // open() returns at once and does not wait for the answer; refusing emits no accepted(), so
    // nothing happens.
    dialog->open();
}
