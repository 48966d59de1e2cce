#pragma once

#include <QString>

// Why the database file cannot be used, told to the user: the reason, the file concerned and
// what SQLite or the system said about it.
struct DatabaseOpenFailure {
    enum class Reason { unreadable, newerVersion, locked, readOnly, misplaced, upgradeFailed, unusable };

    Reason reason = Reason::unusable;
    QString filePath;
    QString detail;

    static QString reasonText(Reason reason);
    // The reason, the file in brackets, then the detail after a colon.
    QString message() const;

    bool operator==(const DatabaseOpenFailure &) const = default;
};
