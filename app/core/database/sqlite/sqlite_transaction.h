#pragma once

class SqliteConnection;

// BEGIN IMMEDIATE at construction; rolled back when it goes out of scope without commit(), so an
// exception between the two leaves the file as it was.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection &connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    void commit();

private:
    SqliteConnection &_connection;
    bool _open = true;
};
