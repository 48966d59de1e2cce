/*
 * Keeps the user profiles through AppDatabase and converts between its rows and UserEntity. Each
 * operation hands its work to guardStoreCall as a coroutine lambda, so database errors are treated
 * in one place. No profile is cached: every call goes to the database.
 */
#include "features/authentication/data/datasources/auth_local_data_source.h"

#include "core/database/app_database.h"
#include "core/errors/store_error_wrapping.h"

#include <exception>

namespace {

// The role is stored as text, so it goes through userRoleFromText here and through userRoleToText
// in createUser; the two must agree.
UserEntity _mapToEntity(const User &row)
{
    UserEntity entity;
    entity.id = row.id;
    entity.username = row.username;
    entity.passwordHash = row.passwordHash;
    entity.role = userRoleFromText(row.role);
    entity.isActive = row.isActive;
    entity.companyId = row.companyId;
    entity.createdAt = row.createdAt;
    entity.lastLogin = row.lastLogin;
    return entity;
}

} // namespace

AuthLocalDataSource::AuthLocalDataSource(std::shared_ptr<AppDatabase> database) : _database(std::move(database)) {}

QCoro::Task<bool> AuthLocalDataSource::hasUsers()
{
    return guardStoreCall([this]() -> QCoro::Task<bool> {
        co_return !(co_await _database->getAllUsers()).isEmpty();
    });
}

QCoro::Task<std::optional<UserEntity>> AuthLocalDataSource::getUserByUsername(QString username)
{
    // This function is not a coroutine itself, so its parameter ends when it returns, perhaps
    // before the task is done; the lambda therefore takes the name over.
    return guardStoreCall([this, username = std::move(username)]() -> QCoro::Task<std::optional<UserEntity>> {
        const std::optional<User> row = co_await _database->getUserByUsername(username);
        co_return row ? std::optional<UserEntity>(_mapToEntity(*row)) : std::nullopt;
    });
}

// passwordHash is written as it comes, so the caller must have hashed it already. The entity's id,
// createdAt and lastLogin are not passed on.
QCoro::Task<> AuthLocalDataSource::createUser(UserEntity entity)
{
    return guardStoreCall([this, entity = std::move(entity)]() -> QCoro::Task<> {
        UsersCompanion row;
        row.username = entity.username.value_or(QString());
        row.passwordHash = entity.passwordHash;
        row.role = userRoleToText(entity.role);
        row.isActive = entity.isActive;
        row.companyId = entity.companyId;
        co_await _database->insertUser(row);
    });
}

QCoro::Task<> AuthLocalDataSource::updateLastLogin(qint64 id)
{
    return guardStoreCall([this, id]() -> QCoro::Task<> {
        const std::optional<User> row = co_await _database->getUserById(id);
        // An id without a row ends quietly, with no error.
        if (!row) {
            co_return;
        }
        QDateTime now = QDateTime::currentDateTime();
        // Drops the milliseconds: 14:05:09.730 becomes 14:05:09.
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        // The name and hash are put back as just read; lastLogin alone gets a new value.
        UsersCompanion change;
        change.id = row->id;
        change.username = row->username;
        change.passwordHash = row->passwordHash;
        change.lastLogin = std::optional<QDateTime>(now);
        co_await _database->updateUser(change);
    });
}
