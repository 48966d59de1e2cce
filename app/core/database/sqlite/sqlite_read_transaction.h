#pragma once

class SqliteConnection;

// A read transaction: every statement run meanwhile sees the file as one moment left it, whatever
// another program writes. It writes nothing and ends when it goes out of scope.
class SqliteReadTransaction {
public:
    explicit SqliteReadTransaction(SqliteConnection &connection);
    ~SqliteReadTransaction();
    SqliteReadTransaction(const SqliteReadTransaction &) = delete;
    SqliteReadTransaction &operator=(const SqliteReadTransaction &) = delete;

private:
    SqliteConnection &_connection;
};
