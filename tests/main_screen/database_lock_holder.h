#pragma once

#include <QProcess>
#include <QString>

// Another program holding a write lock on a database file: the sqlite3 shell inside BEGIN
// EXCLUSIVE. Every statement of this program on the file waits meanwhile.
class DatabaseLockHolder {
public:
    static constexpr int timeoutMs = 30000;

    ~DatabaseLockHolder() { release(); }

    // Returns once the lock is held.
    bool lock(const QString &file);
    void release();

private:
    QProcess _shell;
};
