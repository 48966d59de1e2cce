/*
 * Runs the session as a sequence of published states. An operation that waits on the repository
 * resumes afterwards, first checks that the cubit still exists and is open, and then turns the
 * result into the next state. Log-in and first-account creation both end in _authenticate when
 * they succeed, so the stored user and the authenticated state change together. Failures travel
 * inside a state and are left again through clearError.
 */
#include "features/authentication/presentation/cubit/auth_cubit.h"

#include "features/authentication/domain/repositories/i_auth_repo.h"

#include <QPointer>

AuthCubit::AuthCubit(std::shared_ptr<IAuthRepo> repo, QObject *parent)
    : Cubit<AuthState>(AuthInitial{}, parent), _repo(std::move(repo))
{
}

void AuthCubit::_publish(AuthState state)
{
    emitState(std::move(state), true);
}

void AuthCubit::_authenticate(const UserEntity &user)
{
    // Stored before publishing, so an observer that reads currentUser() while handling the state
    // already finds the new user.
    _currentUser = user;
    _publish(AuthAuthenticated{user});
}

QCoro::Task<> AuthCubit::checkAuthStatus()
{
    // The cubit can be destroyed while the coroutine is suspended. The QPointer then turns null,
    // and the check after the await returns before any member is touched.
    QPointer<AuthCubit> self(this);
    _publish(AuthLoading{});
    const Result<bool> result = co_await _repo->hasUsers();
    if (!self || isClosed()) {
        co_return;
    }
    result.fold([this](const Failure &failure) { _publish(AuthFailureState{failure}); },
                [this](bool hasUsers) {
                    // Both branches are wrapped in AuthState because the conditional operator
                    // needs one common type for the two different structs.
                    _publish(hasUsers ? AuthState(AuthUnauthenticated{}) : AuthState(AuthNeedsSetup{}));
                });
}

QCoro::Task<> AuthCubit::login(QString username, QString password)
{
    QPointer<AuthCubit> self(this);
    _publish(AuthLoading{});
    const Result<UserEntity> result = co_await _repo->login(std::move(username), std::move(password));
    if (!self || isClosed()) {
        co_return;
    }
    result.fold([this](const Failure &failure) { _publish(AuthFailureState{failure}); },
                [this](const UserEntity &user) { _authenticate(user); });
}

QCoro::Task<> AuthCubit::createFirstAdmin(QString username, QString password)
{
    QPointer<AuthCubit> self(this);
    _publish(AuthLoading{});
    UserEntity admin;
    admin.username = username;
    admin.passwordHash = password;
    admin.role = UserRole::admin;
    admin.isActive = true;
    const Result<Unit> created = co_await _repo->createUser(admin);
    if (!self || isClosed()) {
        co_return;
    }
    // A return inside a fold callback leaves only that callback, so the outcome is carried out as
    // a bool to end the coroutine on failure.
    const bool accountCreated = created.fold(
        [this](const Failure &failure) {
            _publish(AuthFailureState{failure});
            return false;
        },
        [](const Unit &) { return true; });
    if (!accountCreated) {
        co_return;
    }
    const Result<UserEntity> loggedIn = co_await _repo->login(username, password);
    if (!self || isClosed()) {
        co_return;
    }
    // The account exists by now: a failed log-in leads to the log-in screen, not to an error.
    loggedIn.fold([this](const Failure &) { _publish(AuthUnauthenticated{}); },
                  [this](const UserEntity &user) { _authenticate(user); });
}

QCoro::Task<> AuthCubit::logout()
{
    QPointer<AuthCubit> self(this);
    co_await _repo->logout();
    if (!self || isClosed()) {
        co_return;
    }
    // Emptied only after the repository has finished and before the state goes out, so observers
    // of the logged-out state find no user.
    _currentUser.reset();
    _publish(AuthUnauthenticated{});
}

void AuthCubit::clearError()
{
    // The call arrives queued from the screen. If another operation has already replaced the
    // failure, for example with AuthLoading, that newer state is left alone.
    if (is<AuthFailureState>()) {
        _publish(AuthUnauthenticated{});
    }
}
