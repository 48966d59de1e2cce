#pragma once

#include "support/fixed_clock.h"
#include "support/temporary_documents_directory.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

class AppDatabase;
class BackupService;

// A database file "tarvelo.db" in a temporary documents folder, opened by its own AppDatabase,
// and a BackupService on it with a fixed clock.
class BackupsFixture : public ::testing::Test {
protected:
    static constexpr int timeout = 60000;

    void SetUp() override;
    void TearDown() override;

    QString databasePath() const;
    QString backupsFolder() const;
    // Adds `count` weighings in one transaction through another connection, with codes that
    // begin with `prefix`.
    void addWeighings(int count, const QString &prefix);
    static qint64 count(const QString &filePath, const QString &table);
    static QByteArray checksum(const QString &filePath);
    // Overwrites a few pages in the middle of the file with noise.
    static void damage(const QString &filePath);
    QStringList backupFileNames() const;

    std::shared_ptr<TemporaryDocumentsDirectory> documents;
    std::shared_ptr<FixedClock> clock;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<BackupService> service;
};
