/*
 * Defines the alternatives of the session state as comparable value structs, of which a variant
 * holds exactly one at a time.
 */
#pragma once

#include "core/errors/failure.h"
#include "features/authentication/domain/entities/user_entity.h"

#include <variant>

/* First in the variant, hence also what a default-constructed AuthState holds. */
struct AuthInitial {
    bool operator==(const AuthInitial &) const = default;
};
struct AuthLoading {
    bool operator==(const AuthLoading &) const = default;
};
struct AuthNeedsSetup {
    bool operator==(const AuthNeedsSetup &) const = default;
};
struct AuthUnauthenticated {
    bool operator==(const AuthUnauthenticated &) const = default;
};
struct AuthAuthenticated {
    UserEntity user;
    /* Compares the carried user too, so two authenticated states with different users are not
       equal. */
    bool operator==(const AuthAuthenticated &) const = default;
};
struct AuthFailureState {
    Failure failure;
    bool operator==(const AuthFailureState &) const = default;
};

using AuthState = std::variant<AuthInitial, AuthLoading, AuthNeedsSetup, AuthUnauthenticated, AuthAuthenticated,
                               AuthFailureState>;
