#pragma once

#include "features/integrity/domain/i_journal_verifier.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class AppDatabase;

// Verifies the application's database file: once AppDatabase has opened (and, if need be,
// upgraded) it, a QtConcurrent worker reads it through a read-only connection of its own, so
// neither the window nor the database worker waits for the replay.
class DatabaseJournalVerifier : public IJournalVerifier {
public:
    explicit DatabaseJournalVerifier(std::shared_ptr<AppDatabase> database);
    QCoro::Task<Result<JournalVerification>> verify() override;
    bool changedSinceLastVerification() const override;

private:
    // What tells one content of the file from another without opening it: SQLite counts every
    // committed change in the file's header, and any write moves the size or the time.
    struct FileVersion {
        QString filePath;
        qint64 size = -1;
        QDateTime modified;
        QByteArray changeCounter;
        bool operator==(const FileVersion &) const = default;
        static FileVersion of(const QString &filePath);
    };

    std::shared_ptr<AppDatabase> _database;
    // Read just before the last replay began: a change made meanwhile counts as a change.
    std::optional<FileVersion> _verified;
};
