#pragma once

#include "features/backups/domain/entities/backup_entry.h"

#include <QDate>
#include <QList>
#include <QString>

// The backups folder "tarvelo-sauvegardes" beside the database file, and the names in it:
// "tarvelo-yyyy-MM-dd_HH-mm-ss.db" for a checked backup, the same followed by ".partial" while
// it is written and checked. Only checked backups are listed and counted.
class BackupFolder {
public:
    static constexpr int kept = keptBackupCount;
    static inline const QString folderName = QStringLiteral("tarvelo-sauvegardes");

    explicit BackupFolder(QString databaseFilePath);

    QString path() const;
    // Creates the folder (readable by its owner only: backups hold what the database holds).
    // False when it cannot be made.
    bool make() const;
    QString backupPathFor(const QDateTime &moment) const;
    // Where a restore keeps the database as it was: beside it, named after the moment.
    QString keptCurrentPathFor(const QDateTime &moment) const;

    // Checked backups, newest first.
    QList<BackupEntry> entries() const;
    bool hasBackupOf(const QDate &day) const;
    // Removes the oldest checked backups beyond `kept`.
    void removeBeyondKept() const;
    // Removes what an interrupted backup left behind.
    void removeUnfinished() const;

    static QString partialPathOf(const QString &backupPath);
    // Removes the unfinished file of that backup, with its journal.
    static void removePartial(const QString &backupPath);

private:
    QString _databaseFilePath;
};
