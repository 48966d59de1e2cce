#pragma once

#include "core/database/app_database.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A real database file with the weighings and statistics features wired in `sl`, and short ways
// to write the producers, products and weighings a test needs.
class WeighingsListFixture : public ::testing::Test {
protected:
    static constexpr int timeout = 20000;

    struct Row {
        QString code;
        QString status = QStringLiteral("completed");
        std::optional<QDateTime> date1;
        std::optional<QDateTime> date2;
        std::optional<double> weight1;
        std::optional<double> netWeight;
        std::optional<qint64> farmerId;
        std::optional<qint64> productId;
        std::optional<double> price;
    };

    void SetUp() override;
    void TearDown() override;

    QString filePath() const { return dir.filePath(QStringLiteral("tarvelo.db")); }
    qint64 insertFarmer(const QString &name);
    qint64 insertProduct(const QString &name);
    qint64 insertWeighing(const Row &row);
    std::shared_ptr<IWeighingRepository> repository() const;

    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
};
