#pragma once

#include "core/entities/user_role.h"

#include <optional>

// What the logged-in user may do on the weighing screens: administrators and super
// administrators may type a weight by hand and cancel a weighing; operators may not.
struct WeighingPermissions {
    std::optional<qint64> userId;
    UserRole role = UserRole::operator_;

    bool mayEnterManualWeight() const { return role == UserRole::admin || role == UserRole::superAdmin; }
    bool mayVoid() const { return mayEnterManualWeight(); }
};
