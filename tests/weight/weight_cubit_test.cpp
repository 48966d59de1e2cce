/*
 * Follows a weight from a TCP indicator through WeightStreamService to WeightCubit, and on to the
 * live panel and the client window, and checks what each holds when the link carries readings,
 * stays silent, is cut in the middle of a frame or is lost. Some tests drive IndicatorServer by
 * hand, others start a simulator that plays a scripted failure; both then wait in the event loop
 * for a state. The fixture keeps the published states and the calls made to the window, so the
 * tests can check the number and order of events as well as the last one.
 */
#include "core/common/app_icon.h"
#include "core/common/app_theme.h"
#include "core/platform/second_window_facility.h"
#include "features/client_display/data/client_display_service.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "scale_test_support.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// The second-window facility stands in for a window process here: it only records the calls it
// is given, which is all these tests look at (the real process is tested with the client display).
class RecordingFacility : public ISecondWindowFacility {
public:
    // The number is arbitrary, as the other methods of this class ignore the window they are
    // given. Each coroutine finishes without suspending.
    QCoro::Task<qint64> createWindow(QString) override { co_return 1; }
    QCoro::Task<> setWindowTitle(qint64, QString) override { co_return; }
    QCoro::Task<> setWindowFrame(qint64, QRect) override { co_return; }
    QCoro::Task<> showWindow(qint64) override { co_return; }
    QCoro::Task<> closeWindow(qint64) override { co_return; }
    QCoro::Task<QString> invokeMethod(qint64, QString method, QString argument) override
    {
        // Method and argument are joined so that one text comparison checks both, as in
        // "updateWeight " followed by the message.
        calls << method + QLatin1Char(' ') + argument;
        co_return QString();
    }
    // The handler is dropped, since this window never calls back.
    void setMethodHandler(MethodHandler) override {}

    QStringList calls;
};

class WeightCubitTest : public ::testing::Test {
protected:
    WeightCubitTest()
        : facility(std::make_shared<RecordingFacility>()),
          display(std::make_shared<ClientDisplayService>(facility)),
          service(std::make_shared<WeightStreamService>()),
          cubit(std::make_shared<WeightCubit>(service, display))
    {
        // Only changes are recorded: the state the cubit starts with is not in the list.
        QObject::connect(cubit.get(), &CubitBase::stateChanged, cubit.get(), [this] { states.push_back(cubit->state()); });
    }

    void listen(const QString &outputType = QStringLiteral("screen"))
    {
        // The window is opened before the stream starts, so the first reading already has
        // somewhere to go.
        QCoro::waitFor(display->openWindow(QStringLiteral("Coop")));
        QCoro::waitFor(cubit->startListening(activeSettings(indicator.portName(), outputType)));
        // A failed ASSERT in this helper returns from the helper only, not from the test that
        // called it.
        ASSERT_TRUE(indicator.waitForClient());
        // The server can see the connection before the reader reports that it is running, so both
        // ends are awaited.
        ASSERT_TRUE(QTest::qWaitFor([this] { return service->isRunning(); }, generousMs));
    }

    void sendAndWait(const QByteArray &frame)
    {
        // Counted before sending: the cubit may already be in WeightReceived from an earlier
        // frame, and only a new state shows that this one has come through. A frame that gives no
        // reading would wait until the time runs out.
        const size_t before = states.size();
        indicator.send(frame);
        ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() > before && cubit->is<WeightReceived>(); }, generousMs));
    }

    template<typename State>
    bool waitFor()
    {
        // This looks at the current state each time it checks, so a state that is quickly replaced
        // can be missed; such states are looked up in the recorded list instead.
        return QTest::qWaitFor([this] { return cubit->is<State>(); }, generousMs);
    }

    // Members are built in the order of these declarations and destroyed in reverse. The display
    // needs the facility, and the cubit needs both the service and the display; the indicator
    // comes first, so it is still there while the reader is taken down.
    IndicatorServer indicator;
    std::shared_ptr<RecordingFacility> facility;
    std::shared_ptr<ClientDisplayService> display;
    std::shared_ptr<WeightStreamService> service;
    std::shared_ptr<WeightCubit> cubit;
    std::vector<WeightState> states;
};

TEST_F(WeightCubitTest, captureTakesTheShownReadingThenTheLastOneWhileTheScaleIsLive)
{
    // Before any reading there is nothing to capture, and resuming publishes no state.
    EXPECT_EQ(cubit->captureWeight(), std::nullopt);
    cubit->resumeListening();
    EXPECT_TRUE(states.empty());
    listen();
    sendAndWait(stableFrame);

    const std::optional<WeightData> captured = cubit->captureWeight();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->weight, 12.5);
    EXPECT_TRUE(cubit->is<WeightCaptured>());
    const size_t published = states.size();
    // A second capture returns the same reading and publishes nothing, as the cubit is already in
    // the captured state.
    EXPECT_EQ(cubit->captureWeight(), captured);
    EXPECT_EQ(states.size(), published);

    // No other frame has been sent, so resuming has to restore the last reading by itself, without
    // waiting for the scale.
    cubit->resumeListening();
    ASSERT_TRUE(cubit->is<WeightReceived>());
    EXPECT_EQ(cubit->as<WeightReceived>()->weight, *captured);
}

TEST_F(WeightCubitTest, aWeightFromBeforeADisconnectionIsNeverCaptured)
{
    listen();
    sendAndWait(stableFrame);
    ASSERT_TRUE(cubit->captureWeight());
    indicator.dropClient();
    // The reader tries the scale again at once; the gap shows as a reconnection.
    ASSERT_TRUE(waitFor<WeightReconnecting>());
    // The error was published before the reconnection and is no longer the current state, so it is
    // searched for in the record.
    ASSERT_TRUE(std::any_of(states.begin(), states.end(), [](const WeightState &state) { return std::holds_alternative<WeightError>(state); }));

    // The service still remembers the weight, so the refusal below comes from the state of the
    // link and not from a missing reading.
    EXPECT_TRUE(service->lastWeight());
    EXPECT_EQ(cubit->captureWeight(), std::nullopt);
    const size_t published = states.size();
    // Resuming during the gap must not bring the old reading back, even though it had been
    // captured.
    cubit->resumeListening();
    EXPECT_EQ(states.size(), published);
}

TEST_F(WeightCubitTest, aCapturedStateBecomesDisconnectedWhenTheScaleStops)
{
    listen();
    sendAndWait(stableFrame);
    ASSERT_TRUE(cubit->captureWeight());
    // The service is stopped directly, so the cubit learns of it through the service's signals, as
    // it would for a stop it did not ask for.
    QCoro::waitFor(service->stop());
    EXPECT_TRUE(cubit->is<WeightDisconnected>());
    EXPECT_EQ(cubit->captureWeight(), std::nullopt);
    // The producer's screen no longer shows the weight as connected.
    ASSERT_TRUE(QTest::qWaitFor([this] { return facility->calls.size() >= 2; }, generousMs));
    EXPECT_EQ(facility->calls.last(), QStringLiteral("updateWeight ") + ClientDisplayService::disconnectedMessage());
}

TEST_F(WeightCubitTest, disconnectionAfterAReadingIsShownAndSentToTheWindow)
{
    listen();
    sendAndWait(stableFrame);
    QCoro::waitFor(service->stop());
    EXPECT_TRUE(cubit->is<WeightDisconnected>());
    // The state has already changed, but the calls to the window may come later, so they are
    // awaited. Exactly two are expected: the reading and the loss.
    ASSERT_TRUE(QTest::qWaitFor([this] { return facility->calls.size() == 2; }, generousMs));
    EXPECT_EQ(facility->calls.at(0), QStringLiteral("updateWeight ") + ClientDisplayService::weightMessage(service->lastWeight().value()));
    EXPECT_EQ(facility->calls.at(1), QStringLiteral("updateWeight ") + ClientDisplayService::disconnectedMessage());
}

TEST_F(WeightCubitTest, repeaterModeSendsNothingToTheWindow)
{
    listen(QStringLiteral("repeater"));
    sendAndWait(stableFrame);
    QCoro::waitFor(service->stop());
    EXPECT_TRUE(cubit->is<WeightDisconnected>());
    // The helper has opened the window, so the empty list is due to the output type and not to a
    // missing window.
    EXPECT_TRUE(facility->calls.isEmpty());
}

TEST_F(WeightCubitTest, aFrameCutByTheLinkIsNoReadingAndTheWindowShowsTheScaleLost)
{
    ScaleSimProcess simulator;
    // Three whole frames get through, then the link is dropped in the middle of the next one.
    const QString portName = simulator.start(simOptions({"--mode", "constant", "--weight", "987.65", "--rate", "20", "--drop-mid-frame", "3"}));
    ASSERT_FALSE(portName.isEmpty());
    QCoro::waitFor(display->openWindow(QStringLiteral("Coop")));
    QCoro::waitFor(cubit->startListening(activeSettings(portName)));
    ASSERT_TRUE(waitFor<WeightReconnecting>());
    // Created once the link is lost, so it counts only readings made from what was left of the cut
    // frame.
    QSignalSpy readings(service.get(), &WeightStreamService::weightStream);
    // Well past the gap after which a frame without its line end would have been taken as whole.
    EXPECT_FALSE(readings.wait(6 * WeightStreamService::frameIdleGapMs));

    EXPECT_TRUE(cubit->is<WeightReconnecting>());
    // This is still the last whole frame; a reading made from the cut one would have taken its
    // place.
    EXPECT_EQ(service->lastWeight()->weight, 987.65);
    EXPECT_EQ(std::count_if(states.begin(), states.end(), [](const WeightState &state) { return std::holds_alternative<WeightReceived>(state); }),
              3);
    EXPECT_EQ(cubit->captureWeight(), std::nullopt);
    // Three weights and a single message for the loss, although the link has both failed and gone
    // into reconnection.
    ASSERT_EQ(facility->calls.size(), 4);
    EXPECT_EQ(facility->calls.last(), QStringLiteral("updateWeight ") + ClientDisplayService::disconnectedMessage());
}

// An indicator that stops in the middle of a frame and keeps its link open. The half of the last
// frame, its CR LF counted, is "ST,GS,+0987".
TEST_F(WeightCubitTest, aHalfFrameFollowedBySilenceIsNoReadingOnALinkThatEndsItsFrames)
{
    // The last scripted frame has 20 characters, 22 with its CR LF, so its half is 11 bytes. The
    // extra zeros put the cut right after 0987, where the remainder would pass for a plausible
    // weight of 987 kg.
    ScaleSimProcess simulator;
    const QString portName = simulator.start(
        simOptions({"--frames", "ST,GS,+0012.50kg*20;ST,GS,+0987.00000 kg", "--rate", "20", "--stall-mid-frame", "20"}));
    ASSERT_FALSE(portName.isEmpty());
    LiveWeightDisplay panel(cubit.get(), QStringLiteral("1ere Pesee"));
    panel.setOnCapture([] {});
    panel.setShowCaptureButton(true);
    QStringList errors;
    QObject::connect(service.get(), &WeightStreamService::errorStream, service.get(), [&](const QString &text) { errors << text; });
    QCoro::waitFor(display->openWindow(QStringLiteral("Coop")));
    QCoro::waitFor(cubit->startListening(activeSettings(portName)));
    // The wait is for the error and not for a lost connection, since this simulator keeps the link
    // open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, generousMs));
    QSignalSpy readings(service.get(), &WeightStreamService::weightStream);
    // Six times the idle gap leaves ample time for the half frame to be delivered if the silence
    // were allowed to end it.
    EXPECT_FALSE(readings.wait(6 * WeightStreamService::frameIdleGapMs));

    // Said once; the link stays up.
    EXPECT_EQ(errors, QStringList{WeightStreamService::frameCutMessage});
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(std::count_if(states.begin(), states.end(), [](const WeightState &state) { return std::holds_alternative<WeightReceived>(state); }),
              20);
    // The raw text keeps its CR LF, which shows that the last reading came from a frame ended by
    // the link.
    EXPECT_EQ(service->lastWeight()->raw, QStringLiteral("ST,GS,+0012.50kg\r\n"));
    // The link is still up, so the state is an error and not a reconnection, and the panel shows
    // the message of that error in its line.
    EXPECT_TRUE(cubit->is<WeightError>());
    EXPECT_EQ(panel.weightText(), QStringLiteral("---"));
    EXPECT_EQ(panel.disconnectedLineText(), WeightStreamService::frameCutMessage);
    EXPECT_EQ(panel.badgeText(), QString());
    EXPECT_FALSE(panel.findChild<QPushButton *>(QStringLiteral("captureWeightButton"))->isEnabled());
    EXPECT_EQ(cubit->captureWeight(), std::nullopt);
    // The producer's window showed the 20 readings, then the scale lost; never 987.
    ASSERT_EQ(facility->calls.size(), 21);
    EXPECT_EQ(facility->calls.last(), QStringLiteral("updateWeight ") + ClientDisplayService::disconnectedMessage());
    // The calls are joined so that one search covers them all.
    EXPECT_FALSE(facility->calls.join(u'|').contains(QStringLiteral("987")));
}

// An indicator that ends no frame: the silence after each one ends it, the last half one too,
// which cannot be told from a whole frame.
TEST_F(WeightCubitTest, onALinkThatEndsNoFrameTheSilenceEndsEachOne)
{
    ScaleSimProcess simulator;
    // The script has 22 characters in its last frame and no line end, so the cut falls at 11
    // again. Silence is the only thing that separates frames here, so the rate must leave more
    // than frameIdleGapMs between them; a much higher one would run them together.
    const QString portName = simulator.start(simOptions(
        {"--frames", "ST,GS,+0012.50kg*5;ST,GS,+0987.0000000 kg", "--rate", "5", "--line-end", "none", "--stall-mid-frame", "5"}));
    ASSERT_FALSE(portName.isEmpty());
    QStringList errors;
    QObject::connect(service.get(), &WeightStreamService::errorStream, service.get(), [&](const QString &text) { errors << text; });
    QCoro::waitFor(cubit->startListening(activeSettings(portName)));
    // lastWeight is empty until the first reading, so it is tested before its weight is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->lastWeight() && service->lastWeight()->weight == 987; }, generousMs));

    QStringList frames;
    for (const WeightState &state : states) {
        // Other states, such as the connecting one, are passed over; the order of the frames is
        // kept.
        if (const auto *received = std::get_if<WeightReceived>(&state)) {
            frames << received->weight.raw;
        }
    }
    // Five whole frames and then the half one, none with a CR LF in its raw text.
    EXPECT_EQ(frames, QStringList(5, QStringLiteral("ST,GS,+0012.50kg")) << QStringLiteral("ST,GS,+0987"));
    // No frame on this link had a line end, so the half one is not reported as cut.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A link that comes up and stays silent says so after the delay, each time it comes up; the
// first reading ends it.
TEST_F(WeightCubitTest, aLinkThatSendsNothingSaysSoUntilAReadingComes)
{
    // Short enough to test, and set on the cubit before it starts listening.
    constexpr std::chrono::milliseconds noDataDelay(200);
    cubit->setNoDataDelay(noDataDelay);
    // Only the first delay is given; the ceiling keeps its default.
    service->setReconnectionDelays(ReconnectionDelays(std::chrono::milliseconds(50)));
    LiveWeightDisplay panel(cubit.get(), QStringLiteral("1ere Pesee"));
    listen();
    ASSERT_TRUE(waitFor<WeightNoData>());
    EXPECT_EQ(panel.disconnectedLineText(), LiveWeightDisplay::noDataText);
    EXPECT_EQ(panel.weightText(), QStringLiteral("---"));
    // A link that is up is not enough for a capture: no reading has come over it.
    EXPECT_EQ(cubit->captureWeight(), std::nullopt);
    // The link stays up.
    EXPECT_TRUE(service->isRunning());
    EXPECT_TRUE(indicator.hasClient());

    sendAndWait(stableFrame);
    EXPECT_EQ(panel.weightText(), QStringLiteral("12.500"));
    EXPECT_FALSE(panel.showsDisconnectedLine());
    QSignalSpy changes(cubit.get(), &CubitBase::stateChanged);
    // Three times the delay passes with nothing sent. The message is for a link that has not yet
    // given a reading, so silence after a reading leaves the state as it is.
    EXPECT_FALSE(changes.wait(static_cast<int>(3 * noDataDelay.count())));
    EXPECT_TRUE(cubit->is<WeightReceived>());

    // Back after a lost link, and silent again.
    indicator.dropClient();
    ASSERT_TRUE(waitFor<WeightReconnecting>());
    // The server still listens on the same port, so the reader's next attempt reaches it, and
    // hasClient is true again only for that new connection.
    ASSERT_TRUE(indicator.waitForClient());
    // The wait for a first reading starts again with the new connection, although the cubit has
    // had a reading before.
    ASSERT_TRUE(waitFor<WeightNoData>());
    EXPECT_EQ(panel.disconnectedLineText(), LiveWeightDisplay::noDataText);
    sendAndWait(stableFrame);
    EXPECT_FALSE(panel.showsDisconnectedLine());
}

TEST_F(WeightCubitTest, anErrorAfterAReadingTellsTheWindowOnce)
{
    listen();
    sendAndWait(stableFrame);
    // A lost indicator reports its read error first, then its false status.
    indicator.dropClient();
    // By this state both reports of the loss have reached the cubit.
    ASSERT_TRUE(waitFor<WeightReconnecting>());
    ASSERT_TRUE(QTest::qWaitFor([this] { return facility->calls.size() >= 2; }, generousMs));
    // The whole list is compared, so a second message for the same loss would fail here.
    EXPECT_EQ(facility->calls, (QStringList{QStringLiteral("updateWeight ") + ClientDisplayService::weightMessage(*service->lastWeight()),
                                            QStringLiteral("updateWeight ") + ClientDisplayService::disconnectedMessage()}));
}

TEST_F(WeightCubitTest, aFalseStatusWhileConnectingOrInErrorChangesNothing)
{
    // Connecting: the indicator has been reached but has sent nothing yet.
    QCoro::waitFor(cubit->startListening(activeSettings(indicator.portName())));
    ASSERT_TRUE(indicator.waitForClient());
    ASSERT_TRUE(QTest::qWaitFor([this] { return service->isRunning(); }, generousMs));
    // The stop reports a false status while the cubit is still connecting; the single state below
    // shows that nothing was published for it.
    QCoro::waitFor(service->stop());
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<WeightConnecting>(states[0]));

    // Emptied so that the indexes below count from the second start.
    states.clear();
    // Nothing is expected to listen on port 1 of this machine, so the attempt is refused.
    QCoro::waitFor(cubit->startListening(activeSettings(QStringLiteral("tcp://127.0.0.1:1"))));
    // The port that cannot be opened is tried again: its false status starts the reconnection.
    ASSERT_TRUE(waitFor<WeightReconnecting>());
    // The first state is WeightConnecting, which was already current.
    ASSERT_EQ(states.size(), 2u);
    // Only the beginning is compared, since the reason after it comes from the system.
    EXPECT_TRUE(std::get<WeightError>(states[0]).message.startsWith(QStringLiteral("Impossible d'ouvrir le port: ")));
    EXPECT_TRUE(std::holds_alternative<WeightReconnecting>(states[1]));
}

TEST_F(WeightCubitTest, aReaderThatCannotStartGivesItsOwnError)
{
    // With an empty port name the reader cannot start at all. The error is already there when the
    // task ends, so there is nothing to wait for.
    QCoro::waitFor(cubit->startListening(activeSettings(QString())));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(std::get<WeightError>(states[1]).message, QStringLiteral("Impossible de demarrer l'ecoute"));
}

TEST_F(WeightCubitTest, livePanelFollowsTheStates)
{
    LiveWeightDisplay panel(cubit.get(), QStringLiteral("1ere Pesee"));
    const auto *title = panel.findChild<QLabel *>(QStringLiteral("liveWeightTitle"));
    const auto *unit = panel.findChild<QLabel *>(QStringLiteral("liveWeightUnit"));
    EXPECT_EQ(title->text(), QStringLiteral("1ere Pesee"));
    // Before any start the panel already shows the dashes and the disconnected line.
    EXPECT_EQ(panel.weightText(), QStringLiteral("---"));
    EXPECT_TRUE(panel.showsDisconnectedLine());

    QCoro::waitFor(cubit->startListening(activeSettings(indicator.portName())));
    EXPECT_EQ(panel.weightText(), QStringLiteral("..."));
    ASSERT_TRUE(indicator.waitForClient());
    ASSERT_TRUE(QTest::qWaitFor([this] { return service->isRunning(); }, generousMs));
    // An open link is not a reading: the dots stay until the first frame.
    EXPECT_EQ(panel.weightText(), QStringLiteral("..."));

    // The panel always shows kilograms with three decimals: 5 lb is 5 x 0.45359237 = 2.26796,
    // shown as 2.268. A frame without a unit is taken as kilograms. ERR carries no number and
    // shows dashes, but it is still a frame received, so the line stays hidden.
    for (const auto &[frame, shown] : {std::pair{"ST 0.1 kg\r\n", "0.100"}, std::pair{"ST 5 lb\r\n", "2.268"},
                                       std::pair{"US -0.2\r\n", "-0.200"}, std::pair{"ERR\r\n", "---"}}) {
        sendAndWait(frame);
        EXPECT_EQ(panel.weightText(), QString::fromLatin1(shown));
        EXPECT_EQ(unit->text(), QStringLiteral("KG"));
        EXPECT_FALSE(panel.showsDisconnectedLine());
    }

    QCoro::waitFor(service->stop());
    EXPECT_EQ(panel.weightText(), QStringLiteral("---"));
    EXPECT_TRUE(panel.showsDisconnectedLine());
}

TEST_F(WeightCubitTest, livePanelShowsACapturedWeightAndOffersCaptureOnlyWhenAsked)
{
    LiveWeightDisplay panel(cubit.get(), QStringLiteral("2eme Pesee"));
    const auto *button = panel.findChild<QPushButton *>(QStringLiteral("captureWeightButton"));
    EXPECT_TRUE(button->isHidden());
    int captures = 0;
    panel.setOnCapture([&] { ++captures; });
    // A handler alone does not show the button; the flag set next is needed too.
    EXPECT_TRUE(button->isHidden());
    panel.setShowCaptureButton(true);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->text(), QStringLiteral("Capturer le poids"));
    // Nothing to capture before a reading comes.
    EXPECT_FALSE(button->isEnabled());
    listen();
    sendAndWait(stableFrame);
    EXPECT_TRUE(button->isEnabled());
    // The camera is drawn from the icon font, which every machine running the program has.
    const QSize iconSize(LiveWeightDisplay::captureIconSize, LiveWeightDisplay::captureIconSize);
    ASSERT_FALSE(button->icon().isNull());
    // Icons cannot be compared by content directly, so both are rendered at the same size and
    // their images compared.
    EXPECT_EQ(button->icon().pixmap(iconSize).toImage(),
              AppIcon::pixmap(QStringLiteral("photo_camera"), QColor(AppTheme::primaryColor), iconSize.width()).toImage());
    // mouseClick needs a widget that is not const, and it delivers the click before it returns, so
    // the count can be checked at once.
    QTest::mouseClick(const_cast<QPushButton *>(button), Qt::LeftButton);
    EXPECT_EQ(captures, 1);

    // The weight is given to the panel directly; the cubit itself has captured nothing in this
    // test.
    panel.setCapturedWeight(12.5);
    EXPECT_EQ(panel.weightText(), QStringLiteral("12.500"));
    EXPECT_FALSE(panel.showsDisconnectedLine());
    EXPECT_TRUE(panel.findChild<QLabel *>(QStringLiteral("liveWeightText"))->styleSheet().contains(QStringLiteral("#2e7d32")));
    // Taking the handler away hides the button even though the flag is still set.
    panel.setOnCapture(nullptr);
    EXPECT_TRUE(button->isHidden());
}

} // namespace
