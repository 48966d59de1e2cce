/*
 * Sets the contract for log-in, log-out and accounts: answers arrive later through a task, and a
 * Result carries either the value or a failure.
 */
#pragma once

#include "core/utils/result.h"
#include "features/authentication/domain/entities/user_entity.h"

#include <QCoro/QCoroTask>

class IAuthRepo {
public:
    virtual ~IAuthRepo() = default;

    virtual QCoro::Task<Result<bool>> hasUsers() = 0;
    virtual QCoro::Task<Result<UserEntity>> login(QString username, QString password) = 0;
    // The entity's passwordHash holds the plain password.
    virtual QCoro::Task<Result<Unit>> createUser(UserEntity entity) = 0;
    virtual QCoro::Task<Result<Unit>> logout() = 0;
};
