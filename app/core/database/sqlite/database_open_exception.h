#pragma once

#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/database_open_failure.h"

// Raised when the database file cannot be opened, created or brought to the current schema;
// carries the reason for the user. The file is left as it was.
class DatabaseOpenException : public DatabaseException {
public:
    explicit DatabaseOpenException(DatabaseOpenFailure failure, int code = 0)
        : DatabaseException(failure.message(), code), _failure(std::move(failure))
    {
    }

    const DatabaseOpenFailure &failure() const { return _failure; }

private:
    DatabaseOpenFailure _failure;
};
