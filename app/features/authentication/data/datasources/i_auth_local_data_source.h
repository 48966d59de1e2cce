#pragma once

#include "features/authentication/domain/entities/user_entity.h"

#include <QCoro/QCoroTask>

#include <optional>

// The local profiles in the users table. Every operation raises LocalStorageException (500,
// with the error's text) when the database fails.
class IAuthLocalDataSource {
public:
    virtual ~IAuthLocalDataSource() = default;

    virtual QCoro::Task<bool> hasUsers() = 0;
    // Exact, case-sensitive look-up.
    virtual QCoro::Task<std::optional<UserEntity>> getUserByUsername(QString username) = 0;
    virtual QCoro::Task<> createUser(UserEntity entity) = 0;
    virtual QCoro::Task<> updateLastLogin(qint64 id) = 0;
};
