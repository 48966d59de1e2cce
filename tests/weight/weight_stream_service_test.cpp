/*
 * Runs the weight service and the cubit above it against simulated scales, network indicators and
 * repeaters. WeightRoad wires both together and logs each state, status and error they publish. A
 * test starts the road, sends bytes or breaks the link from the far side, waits with a deadline
 * until the logs show the effect, and then compares them. The waits also run the event loop that
 * the published signals and coroutines depend on, so most checks on the logs follow one. Cases
 * range from split frames and lost links to runaway input, stalled repeaters, overlapping starts
 * and failed ones.
 */
#include "features/client_display/data/client_display_service.h"
#include "features/weight/data/serial_scale_transport.h"
#include "features/weight/data/tcp_scale_output.h"
#include "features/weight/data/weight_reader_worker.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "scale_test_support.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <libserialport.h>

#include <QFileInfo>

namespace {

// qWaitFor goes on processing events while it polls, so signals queued from another thread can
// arrive; a plain sleep would block them. It returns false once the deadline passes.
bool waitUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, generousMs);
}

// The service, a live-weight holder over it, and every reading and state they publish.
class WeightRoad {
public:
    // The logging lambdas capture this, so a road must stay where it was built: a copy's logs
    // would stay unfed while the lambdas went on writing to the first object.
    WeightRoad()
        : service(std::make_shared<WeightStreamService>()),
          cubit(std::make_shared<WeightCubit>(service, std::make_shared<ClientDisplayService>(nullptr)))
    {
        QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(), [this] { states.push_back(cubit->state()); });
        QObject::connect(service.get(), &WeightStreamService::connectionStatus, service.get(), [this](bool up) { statuses << up; });
        QObject::connect(service.get(), &WeightStreamService::errorStream, service.get(), [this](const QString &text) { errors << text; });
    }

    // The cubit's start hands back no outcome, so it is read from the logs: an error ends the wait
    // early, but only a true status counts as success. The logs are not cleared here; before a
    // second start the caller must clear the statuses, or the old true ends the wait at once.
    bool startListening(const SerialPortSettingsEntity &settings)
    {
        QCoro::waitFor(cubit->startListening(settings));
        return waitUntil([this] { return statuses.contains(true) || !errors.isEmpty(); }) && statuses.contains(true);
    }

    // Builds a new list from the logged states on every call, skipping those that carry no
    // reading, so clearing states also resets this count.
    QList<WeightData> received() const
    {
        QList<WeightData> readings;
        for (const WeightState &state : states) {
            if (const auto *reading = std::get_if<WeightReceived>(&state)) {
                readings << reading->weight;
            }
        }
        return readings;
    }

    // Must stay declared ahead of the cubit: members are initialised in declaration order, and the
    // cubit is built from this pointer.
    std::shared_ptr<WeightStreamService> service;
    std::shared_ptr<WeightCubit> cubit;
    std::vector<WeightState> states;
    QList<bool> statuses;
    QStringList errors;
};

struct SimulatorRun {
    const char *name;
    QStringList options;
    int frames;
};

void PrintTo(const SimulatorRun &run, std::ostream *out)
{
    *out << run.name;
}

class SimulatorEndToEndTest : public ::testing::TestWithParam<SimulatorRun> {};

TEST_P(SimulatorEndToEndTest, everyFrameGivesOneReadingWithWeightUnitAndStability)
{
    const SimulatorRun &run = GetParam();
    ScaleSimProcess simulator;
    // A constant weight makes every frame equal to stableFrame, so each reading can be compared
    // byte for byte; a piece of a split frame taken for a whole one would fail that check.
    const QString portName = simulator.start(run.options + QStringList{QStringLiteral("--mode"), QStringLiteral("constant"),
                                                                       QStringLiteral("--weight"), QStringLiteral("12.5"),
                                                                       QStringLiteral("--rate"), QStringLiteral("200")});
    ASSERT_FALSE(portName.isEmpty());
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(portName)));
    // The simulator goes on sending, so more than the wanted number may have arrived; the loop
    // below checks them all.
    ASSERT_TRUE(waitUntil([&] { return road.received().size() >= run.frames; }));
    for (const WeightData &reading : road.received()) {
        EXPECT_EQ(reading.raw.toLatin1(), stableFrame);
        EXPECT_EQ(reading.weight, 12.5);
        EXPECT_EQ(reading.unit, QStringLiteral("kg"));
        EXPECT_TRUE(reading.isStable);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, SimulatorEndToEndTest, ::testing::Values(
    SimulatorRun{"whole frames", {}, 40},
    SimulatorRun{"frames split into four writes", {QStringLiteral("--split"), QStringLiteral("4")}, 40}));

TEST(WeightStreamServiceTest, splitFramesAndIdleGapsGiveWholeReadings)
{
    IndicatorServer indicator;
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(indicator.portName())));
    ASSERT_TRUE(indicator.waitForClient());

    // Until the link has ended a frame with a line end, a frame is complete once the indicator
    // stays quiet.
    indicator.send("ST,GS,+0007.25 lb");
    ASSERT_TRUE(waitUntil([&] { return road.received().size() == 1; }));
    // No line end has come yet on this link, so this half would be taken as a frame of its own if
    // the idle gap passed before the rest is sent.
    indicator.send("US,GS,+00");
    ASSERT_TRUE(waitUntil([&] { return road.service->isRunning(); }));
    indicator.send("03.10kg\r\n");
    ASSERT_TRUE(waitUntil([&] { return road.received().size() == 2; }));

    const QList<WeightData> readings = road.received();
    EXPECT_EQ(readings[0].weight, 7.25);
    EXPECT_EQ(readings[0].unit, QStringLiteral("lb"));
    EXPECT_TRUE(readings[0].isStable);
    // The raw text holds both pieces and the line end, which shows that they were joined before
    // parsing.
    EXPECT_EQ(readings[1].raw, QStringLiteral("US,GS,+0003.10kg\r\n"));
    EXPECT_EQ(readings[1].weight, 3.1);
    EXPECT_FALSE(readings[1].isStable);
}

// Half a frame, then the link is lost: once it is back, what comes starts a frame of its own and
// is never joined to that half.
TEST(WeightStreamServiceTest, aFrameCutByALostLinkIsNeverJoinedToWhatComesOnceItIsBack)
{
    IndicatorServer indicator;
    WeightRoad road;
    // A wait of 50 ms before the next try brings the link back soon after the loss.
    road.service->setReconnectionDelays(ReconnectionDelays(std::chrono::milliseconds(50)));
    ASSERT_TRUE(road.startListening(activeSettings(indicator.portName())));
    ASSERT_TRUE(indicator.waitForClient());
    // The line end of this frame marks the link as one that ends its frames, and its reading shows
    // that the link is live before it is cut.
    indicator.send(stableFrame);
    ASSERT_TRUE(waitUntil([&] { return road.received().size() == 1; }));

    // The half and the end of the connection come together, well within the idle gap.
    indicator.send("ST,GS,+09");
    indicator.closeClient();
    ASSERT_TRUE(waitUntil([&] { return road.statuses.contains(false); }));
    ASSERT_TRUE(indicator.waitForClient());
    // The last status is what counts: a true from the first connection is already in the list, so
    // contains(true) would hold without any reconnection.
    ASSERT_TRUE(waitUntil([&] { return road.statuses.last(); }));
    // These bytes would complete "ST,GS,+09" to a false weight of 987. Alone they may give a
    // reading of 87, so the wait looks for the whole frame in last place instead of for an exact
    // count.
    indicator.send("87.00kg\r\n" + stableFrame);
    ASSERT_TRUE(waitUntil([&] { return road.received().size() >= 2 && road.received().last().raw.toLatin1() == stableFrame; }));

    for (const WeightData &reading : road.received()) {
        EXPECT_NE(reading.raw, QStringLiteral("ST,GS,+0987.00kg\r\n"));
        EXPECT_NE(reading.weight, 987);
    }
}

TEST(WeightStreamServiceTest, repeaterReceivesExactlyTheBytesReadInOrder)
{
    IndicatorServer repeater;
    ScaleSimProcess simulator;
    const QString portName = simulator.start({QStringLiteral("--mode"), QStringLiteral("scripted"), QStringLiteral("--rate"),
                                              QStringLiteral("200"), QStringLiteral("--split"), QStringLiteral("3"),
                                              QStringLiteral("--garbage-every"), QStringLiteral("5")});
    ASSERT_FALSE(portName.isEmpty());
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(portName, QStringLiteral("repeater"), repeater.portName())));
    ASSERT_TRUE(waitUntil([&] { return road.received().size() >= 60; }));
    // Stopping first freezes the list of readings, so the bytes gathered from it are a fixed
    // amount to compare with.
    QCoro::waitFor(road.service->stop());

    // Each reading keeps its raw text with the line end, so joining them in order rebuilds the
    // stream as it was read.
    QByteArray readBytes;
    for (const WeightData &reading : road.received()) {
        readBytes += reading.raw.toLatin1();
    }
    // The repeater gets its bytes over a connection of its own and may lag behind the readings,
    // hence the wait before comparing.
    ASSERT_TRUE(waitUntil([&] { return repeater.received().size() >= readBytes.size(); }));
    // Everything read was forwarded; the repeater may have got the start of a frame still open.
    EXPECT_TRUE(repeater.received().startsWith(readBytes));
    // The stop ended the repeater's connection.
    EXPECT_TRUE(waitUntil([&] { return !repeater.hasClient(); }));
    // These two checks make sure that the run did contain unstable and garbage frames; otherwise
    // the comparison above would say nothing about them.
    EXPECT_TRUE(readBytes.contains("US,GS,"));
    EXPECT_TRUE(readBytes.contains("garbage"));
}

TEST(WeightStreamServiceTest, droppedConnectionGivesTheErrorTextAndAFalseStatus)
{
    ScaleSimProcess simulator;
    const QString portName = simulator.start({QStringLiteral("--rate"), QStringLiteral("100"), QStringLiteral("--drop-after"),
                                              QStringLiteral("5")});
    ASSERT_FALSE(portName.isEmpty());
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(portName)));
    // The first status is the true of the connection, so a second one means that the drop has been
    // noticed.
    ASSERT_TRUE(waitUntil([&] { return road.statuses.size() >= 2; }));

    EXPECT_EQ(road.statuses, (QList<bool>{true, false}));
    ASSERT_EQ(road.errors.size(), 1);
    EXPECT_TRUE(road.errors.first().startsWith(QStringLiteral("Erreur de lecture: "))) << road.errors.first().toStdString();
    // All five frames sent before the drop must have been read and published by the time the false
    // status is out.
    EXPECT_EQ(road.received().size(), 5);
    // The reader goes on trying the scale.
    EXPECT_TRUE(std::holds_alternative<WeightReconnecting>(road.cubit->state()));
    // Between two tries no worker runs, so a pending reconnection goes together with isRunning()
    // being false.
    EXPECT_TRUE(road.service->isReconnectionPending());
    EXPECT_FALSE(road.service->isRunning());
}

TEST(WeightStreamServiceTest, secondStartLeavesOneListenerPerStream)
{
    IndicatorServer first;
    IndicatorServer second;
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(first.portName())));
    ASSERT_TRUE(first.waitForClient());
    // Without this the true of the first start would satisfy the next wait at once, and the
    // comparison with false, true below would find an extra entry.
    road.statuses.clear();
    ASSERT_TRUE(road.startListening(activeSettings(second.portName())));
    ASSERT_TRUE(second.waitForClient());
    EXPECT_EQ(road.statuses, (QList<bool>{false, true}));

    // From here only what the second indicator sends is counted.
    road.states.clear();
    second.send(stableFrame + stableFrame);
    ASSERT_TRUE(waitUntil([&] { return road.received().size() >= 2; }));
    // The first indicator's connection was ended by the stop: nothing it sends arrives.
    ASSERT_TRUE(waitUntil([&] { return !first.hasClient(); }));
    second.send("ST,GS,+0001.00kg\r\n");
    ASSERT_TRUE(waitUntil([&] { return road.received().size() >= 3; }));
    // Three frames sent must give exactly three readings; a listener left over from the first
    // start would publish each one twice and give six.
    EXPECT_EQ(road.received().size(), 3);
    EXPECT_EQ(road.states.size(), 3u);
}

TEST(WeightStreamServiceTest, stopPublishesFalseAndNoFurtherReading)
{
    IndicatorServer indicator;
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(indicator.portName())));
    ASSERT_TRUE(indicator.waitForClient());
    indicator.send(stableFrame);
    ASSERT_TRUE(waitUntil([&] { return road.received().size() == 1; }));

    QCoro::waitFor(road.service->stop());
    // Checked with no wait in between: the false status has to be out by the time the stop has
    // finished.
    EXPECT_EQ(road.statuses.last(), false);
    EXPECT_FALSE(road.service->isRunning());
    // The worker takes up to one wait on its port to end: what the indicator sends meanwhile is
    // still read, and must go nowhere.
    ASSERT_TRUE(indicator.hasClient());
    // The whole frame tests that a late read is not published, and the open half tests the same
    // for a frame that an idle gap would end.
    indicator.send(stableFrame + "ST,GS,+0099");
    QSignalSpy readings(road.service.get(), &WeightStreamService::weightStream);
    // wait() returns false when no signal comes in time. Four idle gaps plus one wait on the port
    // leave the worker time to read the bytes and the gap time to end the half frame.
    EXPECT_FALSE(readings.wait(4 * WeightStreamService::frameIdleGapMs + WeightReaderWorker::waitTimeoutMs));
    ASSERT_TRUE(waitUntil([&] { return !indicator.hasClient(); }));
    EXPECT_EQ(road.received().size(), 1);
}

// Options of a simulator that sends whole frames of 12.5 kg, then one run of this many bytes with
// no line end, then whole frames again. The run comes late enough for the reader to be connected.
QStringList runawayOptions(int runawayBytes)
{
    // The byte count is appended as the value of the last option, so "--runaway-bytes" has to stay
    // at the end of the list.
    return simOptions({"--mode", "constant", "--weight", "12.5", "--rate", "20", "--runaway-after", "8", "--runaway-bytes"})
           << QString::number(runawayBytes);
}

TEST(WeightStreamServiceTest, aRunawayFrameIsOneErrorAndNoReading)
{
    ScaleSimProcess simulator;
    const QString portName = simulator.start(runawayOptions(10 * 1024 * 1024));
    ASSERT_FALSE(portName.isEmpty());
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(portName)));
    ASSERT_TRUE(waitUntil([&] { return !road.errors.isEmpty(); }));
    // Counts the readings that came before the overrun was reported, as the base for the wait on
    // new ones further down.
    const qsizetype beforeTheRun = road.received().size();
    EXPECT_GE(beforeTheRun, 1);
    // No events are processed between the end of the wait and these checks, so a later reading
    // cannot yet have replaced the error state.
    EXPECT_TRUE(std::holds_alternative<WeightError>(road.cubit->state()));
    // Readings came before the run, but the last of them must not be captured as a current weight
    // while the error stands.
    EXPECT_EQ(road.cubit->captureWeight(), std::nullopt);

    // The frame that follows the run is swallowed with it; the next whole ones are live again.
    ASSERT_TRUE(waitUntil([&] { return road.received().size() >= beforeTheRun + 3; }));
    // Compared only after readings have resumed, so the whole run of 10 MiB is covered: it gives
    // one error, however many reads it took.
    EXPECT_EQ(road.errors, QStringList{WeightStreamService::frameTooLongMessage});
    for (const WeightData &reading : road.received()) {
        EXPECT_EQ(reading.raw.toLatin1(), stableFrame);
    }
    EXPECT_TRUE(std::holds_alternative<WeightReceived>(road.cubit->state()));
}

TEST(WeightStreamServiceTest, aStalledRepeaterHoldsNoMoreThanItsQueue)
{
    constexpr int runawayBytes = 16 * 1024 * 1024;
    StalledRepeater repeater;
    ScaleSimProcess simulator;
    const QString portName = simulator.start(runawayOptions(runawayBytes));
    ASSERT_FALSE(portName.isEmpty());
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(portName, QStringLiteral("repeater"), repeater.portName())));
    ASSERT_TRUE(repeater.hasClient());
    // The overrun is reported once the frame limit is passed, early in the 16 MiB, so the error
    // alone does not show that the run has been read.
    ASSERT_TRUE(waitUntil([&] { return !road.errors.isEmpty(); }));
    // A reading after the run means the whole run was read and handed to the repeater.
    const qsizetype beforeTheRun = road.received().size();
    ASSERT_TRUE(waitUntil([&] { return road.received().size() > beforeTheRun; }));
    // The stop closes the output as well, which gives the repeater an end to read up to.
    QCoro::waitFor(road.service->stop());

    const QByteArray received = repeater.resumeAndReadToEnd();
    // Beyond what the system buffers, at most the output's queue got through; the rest was dropped.
    EXPECT_LT(received.size(), runawayBytes / 4);
    // What is dropped must not come from the front: the first frame sent still arrives whole.
    EXPECT_TRUE(received.startsWith(stableFrame));
}

// Runs a start without waiting for it; the test then waits for its outcome with a deadline.
template<typename Start>
QCoro::Task<> recordOutcome(Start start, std::shared_ptr<std::optional<bool>> outcome)
{
    *outcome = co_await start();
}

TEST(WeightStreamServiceTest, aStopWhileTheRepeaterConnectsEndsThatStartQuietly)
{
    IndicatorServer input;
    UnansweredListener pendingRepeater;
    WeightRoad road;
    // Empty until the start has finished, so the wait can tell a start still under way from one
    // that returned false. It is shared because the coroutine holds its own copy.
    const auto outcome = std::make_shared<std::optional<bool>>();
    const SerialPortSettingsEntity settings = activeSettings(input.portName(), QStringLiteral("repeater"), pendingRepeater.portName());
    // Runs until the start suspends on the repeater that does not answer, then returns here with
    // the start still under way. The lambda refers to road and settings, so both must outlive it.
    QCoro::Task<> starting = recordOutcome([&] { return road.service->start(settings); }, outcome);
    QCoro::waitFor(road.service->stop());

    ASSERT_TRUE(waitUntil([&] { return outcome->has_value(); }));
    EXPECT_FALSE(**outcome);
    EXPECT_TRUE(road.errors.isEmpty()) << road.errors.join(u'|').toStdString();
    EXPECT_FALSE(road.service->isRunning());
    // The input must stay without a connection for two port waits, which shows that the stopped
    // start did not go on to launch a worker.
    EXPECT_FALSE(input.connectsWithin(2 * WeightReaderWorker::waitTimeoutMs));
}

TEST(WeightStreamServiceTest, aSecondStartWhileTheRepeaterConnectsTakesOver)
{
    IndicatorServer firstInput;
    UnansweredListener pendingRepeater;
    IndicatorServer secondInput;
    IndicatorServer secondRepeater;
    WeightRoad road;
    const auto firstDone = std::make_shared<std::optional<bool>>();
    const SerialPortSettingsEntity first = activeSettings(firstInput.portName(), QStringLiteral("repeater"), pendingRepeater.portName());
    // The cubit's start yields no value, so the lambda returns true merely to mark that it has
    // finished. It is a coroutine with reference captures: its closure has to live until then, and
    // does so as the by-value parameter of recordOutcome.
    QCoro::Task<> starting = recordOutcome(
        [&]() -> QCoro::Task<bool> {
            co_await road.cubit->startListening(first);
            co_return true;
        },
        firstDone);
    // Both starts go through the same cubit, and this one is made while the first is still
    // suspended on its repeater.
    ASSERT_TRUE(road.startListening(activeSettings(secondInput.portName(), QStringLiteral("repeater"), secondRepeater.portName())));
    ASSERT_TRUE(waitUntil([&] { return firstDone->has_value(); }));

    EXPECT_TRUE(road.errors.isEmpty()) << road.errors.join(u'|').toStdString();
    EXPECT_TRUE(road.service->isRunning());
    // The link is up but no frame has come, so the state is still connecting; the first start,
    // ending late, must not have replaced it.
    EXPECT_TRUE(std::holds_alternative<WeightConnecting>(road.cubit->state()));
    EXPECT_FALSE(firstInput.hasClient());
    ASSERT_TRUE(secondInput.waitForClient());
    secondInput.send(stableFrame);
    // Exact equality shows that the frame was forwarded once, and to the repeater of the second
    // start.
    ASSERT_TRUE(waitUntil([&] { return secondRepeater.received() == stableFrame; }));
    EXPECT_EQ(road.received().size(), 1);
}

struct RefusedStart {
    const char *name;
    // The input port name is filled in by the test with a listening indicator.
    SerialPortSettingsEntity settings;
    // The error published, or its beginning.
    const char *error;
    // A stack size the system refuses makes the worker thread fail to start; 0 is the default.
    uint workerStackSize = 0;
};

void PrintTo(const RefusedStart &start, std::ostream *out)
{
    *out << start.name;
}

class RefusedStartTest : public ::testing::TestWithParam<RefusedStart> {};

TEST_P(RefusedStartTest, returnsFalseWithItsErrorAndStartsNoWorker)
{
    WeightRoad road;
    IndicatorServer input;
    SerialPortSettingsEntity settings = GetParam().settings;
    // An empty name is itself the case under test and must stay empty; other names are replaced so
    // that a connection attempt would be seen by the indicator.
    if (!settings.portName.isEmpty()) {
        settings.portName = input.portName();
    }
    // Has to be set before the start, since that is when the worker thread is created.
    road.service->setWorkerStackSize(GetParam().workerStackSize);
    const bool started = QCoro::waitFor(road.service->start(settings));
    EXPECT_FALSE(started);
    ASSERT_EQ(road.errors.size(), 1);
    EXPECT_TRUE(road.errors.first().startsWith(QString::fromUtf8(GetParam().error))) << road.errors.first().toStdString();
    EXPECT_FALSE(road.service->isRunning());
    // A refused start publishes no status at all, unlike a link that fails to open, which reports
    // false.
    EXPECT_TRUE(road.statuses.isEmpty());
    // The input port was never opened.
    EXPECT_FALSE(input.connectsWithin(2 * WeightReaderWorker::waitTimeoutMs));
}

// The port name is well formed, so the flag alone can be the cause of the refusal.
SerialPortSettingsEntity inactive()
{
    SerialPortSettingsEntity settings = activeSettings(QStringLiteral("tcp://127.0.0.1:9"));
    settings.isActive = false;
    return settings;
}

// The two output rows keep a usable input, so the failure must come from the output, which is
// opened before the input is touched. Only the row with a stack size of 1 departs from the default
// thread settings.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedStartTest, ::testing::Values(
    RefusedStart{"empty port name", activeSettings(QString()), "Port serie non configure ou inactif"},
    RefusedStart{"worker thread refused by the system", activeSettings(QStringLiteral("tcp://127.0.0.1:9")),
                 "Erreur lors du demarrage: le systeme", 1},
    RefusedStart{"inactive link", inactive(), "Port serie non configure ou inactif"},
    RefusedStart{"network output refused", activeSettings(QStringLiteral("tcp://127.0.0.1:9"), QStringLiteral("repeater"),
                                                          QStringLiteral("tcp://127.0.0.1:1")),
                 "Impossible d'ouvrir le port de sortie"},
    RefusedStart{"serial output missing", activeSettings(QStringLiteral("tcp://127.0.0.1:9"), QStringLiteral("repeater"),
                                                         QStringLiteral("/dev/tarvelo-no-such-port")),
                 "Impossible d'ouvrir le port de sortie"}));

struct FailedOpen {
    const char *name;
    QString portName;
    const char *errorPrefix;
};

void PrintTo(const FailedOpen &open, std::ostream *out)
{
    *out << open.name;
}

class FailedOpenTest : public ::testing::TestWithParam<FailedOpen> {};

// Here the start itself is accepted and the link fails afterwards, so the failure shows up as an
// error and a status, and the reader goes on to try again.
TEST_P(FailedOpenTest, reportsTheErrorThenAFalseStatus)
{
    WeightRoad road;
    EXPECT_FALSE(road.startListening(activeSettings(GetParam().portName)));
    // startListening() returns as soon as the error is logged; the false status may come after it
    // and needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return road.statuses.contains(false); }));
    ASSERT_EQ(road.errors.size(), 1);
    EXPECT_TRUE(road.errors.first().startsWith(QString::fromUtf8(GetParam().errorPrefix))) << road.errors.first().toStdString();
    // The text must go on after the prefix, so that the cause of the failure is given too.
    EXPECT_GT(road.errors.first().size(), QString::fromUtf8(GetParam().errorPrefix).size());
    EXPECT_EQ(road.statuses, QList<bool>{false});
    // The error state is soon replaced by the reconnecting one, so it is looked for in the log
    // while the current state is checked separately.
    EXPECT_TRUE(std::any_of(road.states.begin(), road.states.end(),
                            [](const WeightState &state) { return std::holds_alternative<WeightError>(state); }));
    EXPECT_TRUE(std::holds_alternative<WeightReconnecting>(road.cubit->state()));
}

// The prefix depends on how far the opening got: a missing device or a network name without a port
// gives "Erreur: ", while a link that is found but refuses gives the longer text.
INSTANTIATE_TEST_SUITE_P(Cases, FailedOpenTest, ::testing::Values(
    FailedOpen{"serial port name that does not exist", QStringLiteral("/dev/tarvelo-no-such-port"), "Erreur: "},
    FailedOpen{"terminal that refuses the serial line calls", QStringLiteral("/dev/ptmx"), "Impossible d'ouvrir le port: "},
    FailedOpen{"network indicator refusing", QStringLiteral("tcp://127.0.0.1:1"), "Impossible d'ouvrir le port: "},
    FailedOpen{"malformed network name", QStringLiteral("tcp://127.0.0.1"), "Erreur: "}));

TEST(SerialScaleTransportTest, listsThePortsOfTheSystem)
{
    sp_port **ports = nullptr;
    ASSERT_EQ(sp_list_ports(&ports), SP_OK);
    QStringList expected;
    // libserialport ends the array with a null pointer, so an empty list stops the loop at once.
    // The names are converted to QString here because freeing the list also frees them.
    for (sp_port **port = ports; *port; ++port) {
        expected << QString::fromLocal8Bit(sp_get_port_name(*port));
    }
    sp_free_port_list(ports);

    // On a machine without serial ports this is an empty list, not a failure.
    const QStringList names = SerialScaleTransport::availablePortNames();
    // The order is compared as well, so the transport has to keep the one in which the library
    // lists the ports.
    EXPECT_EQ(names, expected);
    for (const QString &name : names) {
        EXPECT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    }
}

TEST(WeightStreamServiceTest, disposeClosesTheStreamsForGood)
{
    IndicatorServer indicator;
    WeightRoad road;
    ASSERT_TRUE(road.startListening(activeSettings(indicator.portName())));
    road.service->dispose();
    // No wait comes before this check: dispose() itself must have published the false status when
    // it returns.
    EXPECT_EQ(road.statuses.last(), false);
    road.errors.clear();
    // The indicator is still listening and the settings are the ones that worked before, so only
    // the disposal can make this start fail.
    EXPECT_FALSE(QCoro::waitFor(road.service->start(activeSettings(indicator.portName()))));
    // The refusal is silent, unlike that of a start with bad settings, because nothing is
    // published once the streams are closed.
    EXPECT_TRUE(road.errors.isEmpty());
}

} // namespace
