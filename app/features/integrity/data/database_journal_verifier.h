#pragma once

#include "features/integrity/domain/i_journal_verifier.h"

#include <memory>

class AppDatabase;

// Verifies the application's database file: once AppDatabase has opened (and, if need be,
// upgraded) it, a QtConcurrent worker reads it through a read-only connection of its own, so
// neither the window nor the database worker waits for the replay.
class DatabaseJournalVerifier : public IJournalVerifier {
public:
    explicit DatabaseJournalVerifier(std::shared_ptr<AppDatabase> database);
    QCoro::Task<Result<JournalVerification>> verify() override;

private:
    std::shared_ptr<AppDatabase> _database;
};
