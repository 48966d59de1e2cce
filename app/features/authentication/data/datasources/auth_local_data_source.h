/*
 * Declares the profile store backed by AppDatabase, which it holds by shared pointer so that the
 * database lives at least as long as this object.
 */
#pragma once

#include "features/authentication/data/datasources/i_auth_local_data_source.h"

#include <memory>

class AppDatabase;

class AuthLocalDataSource : public IAuthLocalDataSource {
public:
    explicit AuthLocalDataSource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<bool> hasUsers() override;
    QCoro::Task<std::optional<UserEntity>> getUserByUsername(QString username) override;
    QCoro::Task<> createUser(UserEntity entity) override;
    QCoro::Task<> updateLastLogin(qint64 id) override;

private:
    std::shared_ptr<AppDatabase> _database;
};
