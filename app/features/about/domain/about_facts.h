#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// What the "A Propos" page tells of this installation: the program's version and build, the
// database file and its backups. Read away from the window (the file's schema version, the
// backups folder).
struct AboutFacts {
    QString version;
    QString build;
    QString databasePath;
    // None when the file cannot be read (missing, or not a database).
    std::optional<qint64> databaseSizeBytes;
    std::optional<int> schemaVersion;
    QString backupsFolder;
    std::optional<QDateTime> lastBackupAt;
    QString lastBackupFile;
};
