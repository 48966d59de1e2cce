/*
 * Runs the reader, its cubit and the live panel against real simulator processes and checks what
 * happens when the scale goes away: attempts at growing delays, no capture meanwhile, and readings
 * again once a scale listens on the same address. The fixture records the scheduled delays and the
 * cubit's states while the event loop runs, and the tests mostly wait for conditions rather than
 * fixed times. Each test lets a first simulator find a free port and stops it, so that a later one
 * can take over that very address.
 */
#include "features/client_display/data/client_display_service.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "scale_test_support.h"
#include "support/eventually.h"

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QSignalSpy>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Within a test each simulator gets its own weight, so the figure shown tells which process it
// came from.
QStringList constantScale(const char *kilograms)
{
    return simOptions({"--mode", "constant", "--rate", "20", "--weight", kilograms});
}

// The reader, its live weight and the panel of a weighing form, with short reconnection delays so
// that several attempts fit in a test; the delays themselves are tested as values.
class ScaleReconnectionTest : public ::testing::Test {
protected:
    ScaleReconnectionTest()
    {
        // With these values the delays are 50, 100 and then 200 ms, so the ceiling is reached at
        // the third attempt.
        service->setReconnectionDelays(ReconnectionDelays(50ms, 200ms));
        // The panel shows its capture button only with both a handler and the flag set, so both
        // are needed before the button can be checked.
        panel.setOnCapture([] {});
        panel.setShowCaptureButton(true);
        QObject::connect(service.get(), &WeightStreamService::reconnectionScheduled, service.get(),
                         [this](int delayMs) { delays << delayMs; });
        // Each state is copied as it is published, so one that lasts only a moment can still be
        // checked afterwards.
        QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(), [this] { states.push_back(cubit->state()); });
    }

    void listenTo(const QString &portName)
    {
        // The end of this task does not mean that the link is up: it also ends for a port where
        // nothing listens, so the tests wait for a state next.
        QCoro::waitFor(cubit->startListening(activeSettings(portName)));
    }

    bool showsWeight(double kilograms) const
    {
        // Only the current state counts, so an old weight kept by the service does not make this
        // true. The weights used, such as 12.5 and 31.25, are exact in binary and can be compared
        // with ==.
        const auto *received = cubit->as<WeightReceived>();
        return received && received->weight.weight == kilograms;
    }

    QPushButton *captureButton() { return panel.findChild<QPushButton *>(QStringLiteral("captureWeightButton")); }

    static QString samePort(const QString &portName)
    {
        return portName.mid(QStringLiteral("tcp://").size());
    }

    std::shared_ptr<WeightStreamService> service = std::make_shared<WeightStreamService>();
    std::shared_ptr<WeightCubit> cubit = std::make_shared<WeightCubit>(service, std::make_shared<ClientDisplayService>(nullptr));
    // Declared after cubit because it is built from the raw pointer: it is created once the cubit
    // exists and destroyed before the fixture lets go of it.
    LiveWeightDisplay panel{cubit.get(), QStringLiteral("1ere Pesee")};
    QList<int> delays;
    std::vector<WeightState> states;
};

TEST_F(ScaleReconnectionTest, aScaleThatComesBackOnItsPortIsFollowedAgainWithoutANewStart)
{
    ScaleSimProcess first;
    const QString portName = first.start(constantScale("12.5"));
    ASSERT_FALSE(portName.isEmpty());
    listenTo(portName);
    ASSERT_EVENTUALLY(showsWeight(12.5), generousMs);
    EXPECT_TRUE(captureButton()->isEnabled());

    first.stopAndWait();
    ASSERT_EVENTUALLY(cubit->is<WeightReconnecting>(), generousMs);
    // Attempts keep failing while nothing listens: the delays grow to their ceiling.
    ASSERT_EVENTUALLY(delays.size() >= 4, generousMs);
    // Only the first four are compared, as more attempts may have been scheduled by now. After 200
    // the doubling would give 400, which is held at 200.
    EXPECT_EQ(delays.mid(0, 4), (QList<int>{50, 100, 200, 200}));
    EXPECT_TRUE(cubit->is<WeightReconnecting>());
    EXPECT_EQ(panel.disconnectedLineText(), LiveWeightDisplay::reconnectingText);
    EXPECT_EQ(panel.weightText(), QStringLiteral("---"));
    EXPECT_EQ(panel.badgeText(), QString());
    // The weight read before the gap is never captured.
    EXPECT_EQ(service->lastWeight()->weight, 12.5);
    EXPECT_FALSE(captureButton()->isEnabled());
    EXPECT_EQ(cubit->captureWeight(), std::nullopt);
    // Resuming must not put the 12.5 from before the gap back on show.
    cubit->resumeListening();
    EXPECT_TRUE(cubit->is<WeightReconnecting>());
    // The failed attempts are part of the reconnection, not errors of their own.
    const auto reconnecting = std::find_if(states.begin(), states.end(),
                                           [](const WeightState &state) { return std::holds_alternative<WeightReconnecting>(state); });
    // A distance of 1 means that the first reconnecting state is also the last state. A failed
    // attempt that published its own error would make it larger, and no reconnecting state at all
    // would make it 0.
    EXPECT_EQ(std::distance(reconnecting, states.end()), 1);

    ScaleSimProcess second;
    ASSERT_EQ(second.start(constantScale("20") << QStringLiteral("--listen") << samePort(portName)), portName);
    ASSERT_EVENTUALLY(showsWeight(20), generousMs);
    EXPECT_FALSE(panel.showsDisconnectedLine());
    EXPECT_TRUE(captureButton()->isEnabled());
    // The capture must give the 20 of the new scale, not the weight remembered from the first one.
    const std::optional<WeightData> captured = cubit->captureWeight();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->weight, 20);
}

TEST_F(ScaleReconnectionTest, aScaleThatCannotBeOpenedAtTheStartIsTriedUntilItAnswers)
{
    // The probe only serves to learn a free address; once it has stopped, the first attempt finds
    // nobody there.
    ScaleSimProcess probe;
    const QString portName = probe.start(constantScale("1"));
    ASSERT_FALSE(portName.isEmpty());
    probe.stopAndWait();

    listenTo(portName);
    ASSERT_EVENTUALLY(cubit->is<WeightReconnecting>(), generousMs);
    EXPECT_EQ(panel.disconnectedLineText(), LiveWeightDisplay::reconnectingText);

    ScaleSimProcess scale;
    ASSERT_EQ(scale.start(constantScale("31.25") << QStringLiteral("--listen") << samePort(portName)), portName);
    ASSERT_EVENTUALLY(showsWeight(31.25), generousMs);
    // Once the link is up again, the next loss starts from the first delay.
    const qsizetype before = delays.size();
    scale.stopAndWait();
    ASSERT_EVENTUALLY(delays.size() > before, generousMs);
    // The entry at this index is the first delay scheduled after the stop.
    EXPECT_EQ(delays.at(before), 50);
}

TEST_F(ScaleReconnectionTest, noAttemptFollowsALogOutOrAStop)
{
    ScaleSimProcess first;
    const QString portName = first.start(constantScale("12.5"));
    ASSERT_FALSE(portName.isEmpty());
    listenTo(portName);
    ASSERT_EVENTUALLY(showsWeight(12.5), generousMs);
    first.stopAndWait();
    ASSERT_EVENTUALLY(cubit->is<WeightReconnecting>(), generousMs);

    // The state changes within the call, so the checks below need no wait.
    cubit->stopReconnecting();
    EXPECT_TRUE(cubit->is<WeightDisconnected>());
    EXPECT_EQ(panel.disconnectedLineText(), LiveWeightDisplay::disconnectedText);
    ScaleSimProcess second;
    // A scale is put back on the same address so that a surviving attempt would succeed and show
    // up as a reading.
    ASSERT_EQ(second.start(constantScale("20") << QStringLiteral("--listen") << samePort(portName)), portName);
    QSignalSpy readings(service.get(), &WeightStreamService::weightStream);
    QSignalSpy attempts(service.get(), &WeightStreamService::reconnectionScheduled);
    // Several times the longest delay: a reader still trying would have read the scale by then.
    EXPECT_FALSE(readings.wait(2000));
    EXPECT_TRUE(attempts.isEmpty());
    EXPECT_FALSE(service->isReconnectionPending());

    // The next log-in starts the reader again; a stop then ends its attempts too.
    listenTo(portName);
    ASSERT_EVENTUALLY(showsWeight(20), generousMs);
    QCoro::waitFor(service->stop());
    EXPECT_FALSE(service->isReconnectionPending());
    // This spy has been counting since the log-out, so it also shows that neither the new log-in
    // nor the stop scheduled an attempt.
    EXPECT_TRUE(attempts.isEmpty());
}

} // namespace
