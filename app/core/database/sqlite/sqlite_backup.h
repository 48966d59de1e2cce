#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_backup;

// SQLite's online backup from one open connection's database into another file: the copy is the
// database as one transaction saw it, whatever is written meanwhile. Writes made through the
// source connection between two steps are carried into the copy; a write by another connection
// makes the next step start the copy again. Used on the thread of the source connection only.
class SqliteBackup {
public:
    // Pages copied per step: a few megabytes, so that the other jobs of the connection's thread
    // wait at most some milliseconds between two steps.
    static constexpr int pagesPerStep = 2048;

    // Starts a copy of `source` into a new file at `targetPath`; a file already there is replaced.
    // Throws DatabaseException.
    SqliteBackup(sqlite3 *source, const QString &targetPath);
    ~SqliteBackup();
    SqliteBackup(const SqliteBackup &) = delete;
    SqliteBackup &operator=(const SqliteBackup &) = delete;

    // Copies up to `pages` pages (-1: every page left); true once the copy is complete and the
    // target file closed. A source locked by another program counts as no progress; throws
    // DatabaseException on any other error.
    bool step(int pages = pagesPerStep);

    // The whole copy in one go, flushed to the disk, for a program with nothing else to run
    // meanwhile.
    static void copyWhole(sqlite3 *source, const QString &targetPath);
    // A finished copy is written without flushes; this waits until it is on the disk. Throws
    // DatabaseException.
    static void flushToDisk(const QString &targetPath);
    // Replaces the content of `target`'s database with that of `source`'s in one transaction of
    // `target`: on any error `target` keeps its content. Throws DatabaseException.
    static void replaceContent(sqlite3 *source, sqlite3 *target);

private:
    void _finish();

    sqlite3 *_target = nullptr;
    sqlite3_backup *_backup = nullptr;
    // Steps taken: past a bound, a copy restarted again and again by another program's writes is
    // finished in one step, under one read lock.
    int _steps = 0;
    int _stepBound = 0;
};
