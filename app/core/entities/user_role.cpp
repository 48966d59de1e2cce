/*
 * Maps roles to their exchanged text, back from it, and to a French label. Neither switch has a
 * default, so a compiler can warn when a role is added; the operator case breaks out to the final
 * return, which also answers for a value outside the enumeration.
 */
#include "core/entities/user_role.h"

QString userRoleToText(UserRole role)
{
    switch (role) {
    case UserRole::admin:
        return QStringLiteral("admin");
    case UserRole::superAdmin:
        return QStringLiteral("super_admin");
    case UserRole::operator_:
        break;
    }
    return QStringLiteral("operator");
}

UserRole userRoleFromText(const QString &text)
{
    if (text == QLatin1String("admin")) {
        return UserRole::admin;
    }
    if (text == QLatin1String("super_admin")) {
        return UserRole::superAdmin;
    }
    return UserRole::operator_;
}

QString userRoleLabel(UserRole role)
{
    switch (role) {
    case UserRole::admin:
        return QStringLiteral("Administrateur");
    case UserRole::superAdmin:
        return QStringLiteral("Super Admin");
    case UserRole::operator_:
        break;
    }
    return QStringLiteral("Opérateur");
}
