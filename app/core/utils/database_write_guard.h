#pragma once

#include <QString>

#include <optional>

// Every road that writes a file (exports, tickets, backups, "print to file") asks here first, so
// that no file the program writes ever lands on the database, whatever name it is given: the same
// path written another way, a symbolic link to it or a hard link of it. Files are compared by what
// they are on the disk (device and inode), never by their names; SQLite's journal beside the
// database is protected the same way.
class DatabaseWriteGuard {
public:
    // Why `target` must not be written, in French, when it is the database at `databasePath` or
    // its journal; none otherwise (also when either path is empty or the target does not exist yet
    // and is not the journal's name).
    static std::optional<QString> refusalFor(const QString &target, const QString &databasePath);
    // True when both paths name one existing file (symbolic links followed).
    static bool sameFile(const QString &first, const QString &second);
};
