#pragma once

#include "core/database/app_database.h"
#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "scale_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A real database file with the weighings feature wired, and the live weight read from a network
// indicator the test drives (no client display: the scale feeds a repeater without output).
class WeighingFormsFixture : public ::testing::Test {
protected:
    static constexpr int timeout = 20000;

    void SetUp() override;
    void TearDown() override;

    // A weighing waiting for its second weight, stored as the first form stores it.
    qint64 insertPending(const QString &code, std::optional<double> weight1, std::optional<double> refraction = std::nullopt,
                         std::optional<qint64> farmerId = std::nullopt, const QString &status = QStringLiteral("in_progress"));
    qint64 insertFarmer(const QString &name);
    QList<WeighingEntity> all();
    QList<WeighingEntity> pending();
    WeighingEntity stored(qint64 id);

    void connectScale();
    // Sends one frame and waits until the live weight shows it.
    void sendReading(const QByteArray &frame);

    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    IndicatorServer indicator;
    std::shared_ptr<WeightStreamService> reader = std::make_shared<WeightStreamService>();
    std::shared_ptr<WeightCubit> liveWeight = std::make_shared<WeightCubit>(reader, nullptr);
};
