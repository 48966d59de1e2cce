#pragma once

#include <QString>

struct sqlite3;

// A second connection to a database file, as another program would open it: to make the
// application's statements fail (a trigger that refuses them) or wait (a lock held meanwhile), and
// to look at the file the way it is stored.
class SideConnection {
public:
    explicit SideConnection(const QString &file);
    ~SideConnection();
    SideConnection(const SideConnection &) = delete;
    SideConnection &operator=(const SideConnection &) = delete;

    // Runs the statements; false (with the reason on the standard error) when one fails.
    bool execute(const QString &sql);
    // The integer of the first column of the first row, or -1.
    qint64 integer(const QString &sql);

    // Takes the file's write lock, which the application's writes wait on until release().
    bool holdWriteLock() { return execute(QStringLiteral("BEGIN EXCLUSIVE")); }
    bool releaseWriteLock() { return execute(QStringLiteral("COMMIT")); }

private:
    sqlite3 *_database = nullptr;
};
