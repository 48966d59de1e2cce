/*
 * Joins the back-end, the local profiles and the token store behind calls that answer with a
 * Result. A log-in asks the back-end first, then stores the token, finds or creates the local
 * profile and notes the time. The private steps report trouble by throwing; the public login,
 * hasUsers and createUser catch it and put the text from _textOf in a failure. Passwords are
 * hashed on a worker thread before they reach the local store.
 */
#include "features/authentication/data/repositories/auth_repo.h"

#include "core/network/api_client.h"
#include "core/network/server_exception.h"
#include "core/platform/secure_store.h"
#include "features/authentication/data/datasources/auth_remote_data_source.h"
#include "features/authentication/data/datasources/i_auth_local_data_source.h"

#include <QJsonValue>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <sodium.h>

#include <cmath>
#include <stdexcept>

namespace {

const QString invalidAnswer = QStringLiteral("Réponse du serveur invalide");

// The "company_id" of the back-end's user: an integer, or none when missing or null.
std::optional<qint64> companyIdOf(const QJsonObject &user)
{
    const QJsonValue value = user.value(QStringLiteral("company_id"));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    // Anything but a whole number is refused: 12 passes, while 12.5 and the text "12" raise the
    // error. The fraction is tested before the cast, which would silently cut it off.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::trunc(number)) {
        throw ServerException(invalidAnswer);
    }
    return qint64(number);
}

} // namespace

AuthRepo::AuthRepo(std::shared_ptr<IAuthLocalDataSource> local, std::shared_ptr<AuthRemoteDataSource> remote,
                   std::shared_ptr<ISecureStore> tokenStore)
    : _local(std::move(local)), _remote(std::move(remote)), _tokenStore(std::move(tokenStore))
{
}

QString AuthRepo::_textOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServerException &e) {
        return QStringLiteral("Exception: ") + e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Exception: Problème interne");
    }
}

QCoro::Task<QString> AuthRepo::_hashPassword(QString password)
{
    // The future is held in a variable on purpose: with GCC 12, a temporary closure inside a
    // co_await expression is destroyed twice, which frees the captured text too early.
    QFuture<QString> hashing = QtConcurrent::run([password] {
        // sodium_init() returns 1 when the library is already set up, so only a negative value is
        // a failure and calling it for every hash is allowed.
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium could not be initialised");
        }
        const QByteArray bytes = password.toUtf8();
        char hash[crypto_pwhash_STRBYTES];
        // The result is a null-terminated ASCII string that holds the salt and the cost settings
        // beside the hash. The salt is random, so the same password gives a different string each
        // time and two hashes cannot be compared as texts.
        if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
            throw std::runtime_error("Not enough memory to hash the password");
        }
        return QString::fromLatin1(hash);
    });
    const QString hash = co_await hashing;
    co_return hash;
}

QCoro::Task<Result<bool>> AuthRepo::hasUsers()
{
    // current_exception() keeps the error alive past the handler, so the failure can be built
    // after it.
    std::exception_ptr error;
    try {
        co_return Result<bool>(co_await _local->hasUsers());
    } catch (...) {
        error = std::current_exception();
    }
    co_return InternalFailure(_textOf(error), 400);
}

QCoro::Task<Result<UserEntity>> AuthRepo::login(QString username, QString password)
{
    std::exception_ptr error;
    try {
        const std::optional<UserEntity> profile = co_await _login(std::move(username), std::move(password));
        // No profile is a failure of its own, with a fixed message; thrown errors take the path
        // below.
        if (!profile) {
            co_return AuthFailure(QStringLiteral("Erreur lors de la création du profil local"), 500);
        }
        co_return Result<UserEntity>(*profile);
    } catch (...) {
        error = std::current_exception();
    }
    co_return AuthFailure(_textOf(error), 500);
}

QCoro::Task<std::optional<UserEntity>> AuthRepo::_login(QString username, QString password)
{
    const QJsonObject answer = co_await _remote->login(username, password);
    const QJsonValue token = answer.value(QStringLiteral("access_token"));
    const QJsonValue user = answer.value(QStringLiteral("user"));
    // Checked before the token is written, so an invalid answer leaves the stored token as it was.
    if (!token.isString() || !user.isObject()) {
        throw ServerException(invalidAnswer);
    }
    co_await _tokenStore->write(ApiClient::accessTokenKey, token.toString());

    std::optional<UserEntity> profile = co_await _local->getUserByUsername(username);
    if (!profile) {
        co_await _createLocalProfile(user.toObject(), password);
        // createUser gives back no id, so the new profile is read again to learn the one the
        // database gave it.
        profile = co_await _local->getUserByUsername(username);
    }
    if (!profile || !profile->id) {
        co_return std::nullopt;
    }
    // The profile was read before this update, so the one returned still has the earlier
    // lastLogin.
    co_await _local->updateLastLogin(*profile->id);
    co_return profile;
}

// The name and company are checked before the hash, which is slow on purpose, so a bad answer
// fails early and creates no row.
QCoro::Task<> AuthRepo::_createLocalProfile(QJsonObject backendUser, QString password)
{
    const QJsonValue name = backendUser.value(QStringLiteral("username"));
    if (!name.isString()) {
        throw ServerException(invalidAnswer);
    }
    UserEntity entity;
    entity.username = name.toString();
    entity.role = userRoleFromText(backendUser.value(QStringLiteral("role")).toString());
    entity.isActive = true;
    entity.companyId = companyIdOf(backendUser);
    entity.passwordHash = co_await _hashPassword(password);
    co_await _local->createUser(entity);
}

QCoro::Task<Result<Unit>> AuthRepo::createUser(UserEntity entity)
{
    std::exception_ptr error;
    try {
        // At this point passwordHash still holds the plain password, which the back-end expects;
        // it must be sent before the next step replaces it. If the back-end refuses, no local
        // profile is created. A missing company is sent as 1, while the local row keeps none.
        co_await _remote->registerUser(entity.username.value_or(QString()), entity.passwordHash,
                                       entity.companyId.value_or(1));
        entity.passwordHash = co_await _hashPassword(entity.passwordHash);
        co_await _local->createUser(entity);
        co_return Result<Unit>(Unit{});
    } catch (...) {
        error = std::current_exception();
    }
    co_return InternalFailure(_textOf(error), 400);
}

QCoro::Task<Result<Unit>> AuthRepo::logout()
{
    try {
        co_await _tokenStore->remove(ApiClient::accessTokenKey);
    } catch (const std::exception &) {
        // Logging out never fails: a credential store that cannot be reached keeps no usable token.
    }
    // Reached whether the token was removed or a std::exception was caught, so both give success.
    co_return Result<Unit>(Unit{});
}
