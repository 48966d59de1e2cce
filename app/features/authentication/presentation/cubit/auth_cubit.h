#pragma once

#include "core/state/cubit.h"
#include "features/authentication/presentation/cubit/auth_state.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class IAuthRepo;

// The session: whether any user exists here, who is logged in and with which role. Every state
// produced is published, even one equal to the current state. The operations can be awaited,
// but the screens only call them and observe the states.
class AuthCubit : public Cubit<AuthState> {
    Q_OBJECT
public:
    explicit AuthCubit(std::shared_ptr<IAuthRepo> repo, QObject *parent = nullptr);

    const std::optional<UserEntity> &currentUser() const { return _currentUser; }

    QCoro::Task<> checkAuthStatus();
    QCoro::Task<> login(QString username, QString password);
    QCoro::Task<> createFirstAdmin(QString username, QString password);
    QCoro::Task<> logout();
    void clearError();

private:
    void _publish(AuthState state);
    void _authenticate(const UserEntity &user);

    std::shared_ptr<IAuthRepo> _repo;
    std::optional<UserEntity> _currentUser;
};
