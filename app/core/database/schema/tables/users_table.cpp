#include "core/database/tables/users_table.h"

#include "core/database/table_mapper.h"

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
