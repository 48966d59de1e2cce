#pragma once

#include "features/authentication/domain/repositories/i_auth_repo.h"

#include <QJsonObject>

#include <exception>
#include <memory>

class AuthRemoteDataSource;
class IAuthLocalDataSource;
class ISecureStore;

// The session's repository: log-in and account creation at the back-end, the local profile of
// each user name, and the session token in the protected credential store.
class AuthRepo : public IAuthRepo {
public:
    AuthRepo(std::shared_ptr<IAuthLocalDataSource> local, std::shared_ptr<AuthRemoteDataSource> remote,
             std::shared_ptr<ISecureStore> tokenStore);

    QCoro::Task<Result<bool>> hasUsers() override;
    QCoro::Task<Result<UserEntity>> login(QString username, QString password) override;
    QCoro::Task<Result<Unit>> createUser(UserEntity entity) override;
    QCoro::Task<Result<Unit>> logout() override;

    // An Argon2id string (libsodium), computed on a worker thread.
    static QCoro::Task<QString> _hashPassword(QString password);
    // "Exception: " followed by the error's message.
    static QString _textOf(std::exception_ptr error);

private:
    // None when the profile cannot be found even after creating it.
    QCoro::Task<std::optional<UserEntity>> _login(QString username, QString password);
    QCoro::Task<> _createLocalProfile(QJsonObject backendUser, QString password);

    std::shared_ptr<IAuthLocalDataSource> _local;
    std::shared_ptr<AuthRemoteDataSource> _remote;
    std::shared_ptr<ISecureStore> _tokenStore;
};
