#pragma once

#include "core/database/app_database.h"
#include "features/home/presentation/cubit/home_cubit.h"

#include "support/fixed_clock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A real database file with the company settings, weighings and home features wired, and a clock
// fixed on Monday 14 December 2026 at 10:30 local time.
class HomeFixture : public ::testing::Test {
public:
    static inline const QDateTime monday{QDate(2026, 12, 14), QTime(10, 30)};
    static inline const QDateTime today0800{monday.date(), QTime(8, 0)};

protected:
    static constexpr int timeout = 20000;

    void SetUp() override;
    void TearDown() override;

    QString filePath() const { return dir.filePath(QStringLiteral("tarvelo.db")); }
    qint64 insertFarmer(const QString &name);
    qint64 insertProduct(const QString &name);
    void saveCompanyName(const QString &name);

    // Every field has a default, so that a designated initializer may leave any out.
    struct Row {
        QString code{};
        QString status = QStringLiteral("completed");
        std::optional<QDateTime> date1{};
        std::optional<double> weight1 = 1000.0;
        std::optional<QDateTime> date2{};
        std::optional<double> netWeight{};
        std::optional<qint64> farmerId{};
        std::optional<qint64> productId{};
    };
    qint64 insertWeighing(const Row &row);
    // `count` weighings in progress, the first weighed at `firstAt`, then one minute apart.
    void insertPending(int count, const QDateTime &firstAt);

    // A new home state holder, its data loaded.
    std::shared_ptr<HomeCubit> loadedCubit();
    static const HomeSuccess &success(const HomeCubit &cubit);

    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(monday);
};
