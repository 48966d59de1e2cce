#pragma once

#include <QString>

enum class UserRole { operator_, admin, superAdmin };

// "operator", "admin", "super_admin"; the stored and exchanged text.
QString userRoleToText(UserRole role);
// Exact, case-sensitive; any other text, and a missing one, gives the operator role.
UserRole userRoleFromText(const QString &text);
// "Opérateur", "Administrateur", "Super Admin".
QString userRoleLabel(UserRole role);
