/*
 * Gives each test its own database file in a temporary folder, wires the weighings feature on it
 * through the shared `sl` container and plays the scale over a network connection. Rows are
 * written straight to the database and read back through the registered use cases, so what a test
 * reads has passed through the wiring. Coroutines are waited for with QCoro::waitFor, which runs
 * an event loop until the task ends, so a helper returns with its work done. connectScale must
 * come before sendReading, which needs a connected client to receive the frame.
 */
#include "weighing_forms_fixture.h"

#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/weighings/domain/usecases/get_all_weighings_use_case.h"
#include "features/weighings/domain/usecases/get_pending_weighings_use_case.h"
#include "support/eventually.h"

#include <QCoro/QCoroTask>

void WeighingFormsFixture::SetUp()
{
    database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
    sl.reset();
    // Registered ahead of the wiring, so that what the feature resolves from `sl` works on this
    // test's file.
    sl.registerInstance<AppDatabase>(database);
    wiring::_initWeighingsFeature();
}

void WeighingFormsFixture::TearDown()
{
    // The cubit closes before the reader it was built on stops, and both end before the container
    // is emptied.
    liveWeight->close();
    QCoro::waitFor(reader->stop());
    sl.reset();
}

qint64 WeighingFormsFixture::insertPending(const QString &code, std::optional<double> weight1, std::optional<double> refraction,
                                           std::optional<qint64> farmerId, const QString &status)
{
    WeighingsCompanion row;
    row.weighingCode = code;
    row.weight1 = weight1;
    row.weighingDate1 = std::optional<QDateTime>(QDateTime(QDate(2026, 12, 15), QTime(8, 5)));
    row.refraction = refraction;
    row.farmerId = farmerId;
    row.movement = std::optional<QString>(QStringLiteral("Entree"));
    row.status = status;
    row.syncStatus = QStringLiteral("pending");
    row.createdAt = QDateTime::currentDateTime();
    return QCoro::waitFor(database->insertWeighing(row));
}

qint64 WeighingFormsFixture::insertFarmer(const QString &name)
{
    FarmersCompanion farmer;
    farmer.name = name;
    return QCoro::waitFor(database->insertFarmer(farmer));
}

QList<WeighingEntity> WeighingFormsFixture::all()
{
    return QCoro::waitFor(sl.get<GetAllWeighingsUseCase>()->call()).value();
}

QList<WeighingEntity> WeighingFormsFixture::pending()
{
    return QCoro::waitFor(sl.get<GetPendingWeighingsUseCase>()->call()).value();
}

// Searches the full list; an unknown id marks the test failed without ending it, and the caller
// goes on with a default entity.
WeighingEntity WeighingFormsFixture::stored(qint64 id)
{
    for (const WeighingEntity &weighing : all()) {
        if (weighing.id == id) {
            return weighing;
        }
    }
    ADD_FAILURE() << "no weighing " << id;
    return {};
}

void WeighingFormsFixture::connectScale()
{
    QCoro::waitFor(liveWeight->startListening(activeSettings(indicator.portName(), QStringLiteral("repeater"))));
    // A failed assertion here returns from this helper alone, not from the test that called it.
    ASSERT_TRUE(indicator.waitForClient());
    ASSERT_EVENTUALLY(reader->isRunning(), timeout);
}

void WeighingFormsFixture::sendReading(const QByteArray &frame)
{
    // The expected value is parsed from the same frame; weight and unit are the two parts
    // compared.
    const WeightData expected = WeightData::fromFrame(frame);
    indicator.send(frame);
    const auto shown = [&] {
        const auto *received = liveWeight->as<WeightReceived>();
        return received && received->weight.weight == expected.weight && received->weight.unit == expected.unit;
    };
    ASSERT_EVENTUALLY(shown(), timeout);
}
