#pragma once

#include <QDateTime>
#include <QString>

// How many backups the folder keeps: the last ones, older ones are removed.
inline constexpr int keptBackupCount = 14;

// One backup of the database in the backups folder: the file, when it was taken (read from its
// name) and its size in bytes.
struct BackupEntry {
    QString filePath;
    QString fileName;
    QDateTime takenAt;
    qint64 sizeBytes = 0;

    bool operator==(const BackupEntry &) const = default;
};

// What a restore did: the backup put in place and where the database as it was is kept.
struct RestoredBackup {
    BackupEntry backup;
    QString keptCurrentPath;

    bool operator==(const RestoredBackup &) const = default;
};
