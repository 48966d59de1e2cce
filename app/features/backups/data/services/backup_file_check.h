#pragma once

#include <QString>

#include <optional>

// Whether a file can serve as the application's database: SQLite finds it whole
// (PRAGMA integrity_check, in pieces side by side), it holds the application's tables and its
// version is one this program reads (1 to SchemaMigrator::currentVersion; older ones are upgraded
// when opened).
// The file is opened read-only and never changed. Safe on any thread.
class BackupFileCheck {
public:
    // None when the file is fit; otherwise what is wrong, in French.
    static std::optional<QString> problemWith(const QString &filePath);
    // Only the integrity, for a copy that is known to come from the application's database.
    static std::optional<QString> integrityProblem(const QString &filePath);

private:
    static std::optional<QString> check(const QString &filePath, bool checkVersion);
};
