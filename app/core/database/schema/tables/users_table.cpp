/*
 * Binds User and UsersCompanion to TableMapper through UsersTable for their text form and, for
 * User, the hash.
 */
#include "core/database/schema/tables/users_table.h"

#include "core/database/sqlite/table_mapper.h"

QString User::toString() const
{
    return TableMapper<UsersTable>::describe(*this);
}

size_t qHash(const User &row, size_t seed)
{
    return TableMapper<UsersTable>::hash(row, seed);
}

QString UsersCompanion::toString() const
{
    return TableMapper<UsersTable>::describe(*this);
}
