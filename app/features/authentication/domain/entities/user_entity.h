#pragma once

#include "core/entities/user_role.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The user of the session and of the local profile store. On its way in to account creation,
// passwordHash carries the plain password; the repository replaces it by its hash.
struct UserEntity {
    std::optional<qint64> id;
    std::optional<QString> username;
    QString passwordHash;
    UserRole role = UserRole::operator_;
    bool isActive = true;
    std::optional<qint64> companyId;
    QDateTime createdAt;
    std::optional<QDateTime> lastLogin;

    bool operator==(const UserEntity &) const = default;
};
