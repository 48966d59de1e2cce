/*
 * Runs the client display service against real window processes. The service turns readings into
 * JSON messages, the facility carries them to the window's process and brings back the texts of
 * its labels, and the tests compare those texts. The service keeps the id of its window, and the
 * facility counts the windows that are open; several tests check where the two may disagree for a
 * while. Calls are coroutines, which the tests wait for, but a process ends some time after it is
 * told to, so window counts are polled. A window must be open before its texts can be asked for.
 */
#include "core/platform/process_second_window_facility.h"
#include "features/client_display/data/client_display_service.h"

#include "support/blocking_wait.h"
#include "support/eventually.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An upper limit for waits on other processes. A wait ends as soon as its condition holds, so the
// length costs time only when a test fails.
constexpr int generousMs = 60000;

WeightData reading(const QString &raw)
{
    return WeightData::fromRawString(raw);
}

// The client display service of a main window whose second windows are real processes of the
// tarvelo program.
class ClientDisplayServiceTest : public ::testing::Test {
protected:
    ClientDisplayServiceTest()
        : facility(std::make_shared<ProcessSecondWindowFacility>(QStringLiteral(TARVELO_LAUNCHER))),
          service(std::make_shared<ClientDisplayService>(facility))
    {
    }

    // Needs an open window, since the id is dereferenced unchecked. A reply that is not a JSON
    // object gives an empty object.
    QJsonObject shownTexts()
    {
        const QString texts = QCoro::waitFor(facility->windowTexts(*service->windowId()));
        return QJsonDocument::fromJson(texts.toUtf8()).object();
    }

    // An absent label and an empty one both give an empty string here; use shownTexts().contains
    // to tell them apart.
    QString shown(const char *name) { return shownTexts().value(QString::fromLatin1(name)).toString(); }

    bool open(std::optional<QString> companyName)
    {
        return QCoro::waitFor(service->openWindow(std::move(companyName)));
    }

    // Declared before the service because members are initialised in this order and the service is
    // built from the facility.
    std::shared_ptr<ProcessSecondWindowFacility> facility;
    std::shared_ptr<ClientDisplayService> service;
};

TEST_F(ClientDisplayServiceTest, opensTheWindowWithTheCompanyNameAndUpdatesItsDigitsAndBadge)
{
    ASSERT_TRUE(open(QStringLiteral("Coop Awa")));
    EXPECT_EQ(shown("companyName"), QStringLiteral("Coop Awa"));
    EXPECT_EQ(shown("weightText"), QStringLiteral("000.000"));
    EXPECT_TRUE(shown("connectionBadge").endsWith(QStringLiteral("Deconnecte")));

    QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ST,GS,+0012.50kg\r\n"))));
    EXPECT_EQ(shown("weightText"), QStringLiteral("012.500"));
    EXPECT_EQ(shown("unitText"), QStringLiteral("KG"));
    EXPECT_TRUE(shown("connectionBadge").endsWith(QStringLiteral(" Connecte")));

    QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ST,GS,+0450 g"))));
    EXPECT_EQ(shown("unitText"), QStringLiteral("G"));

    // Sends the window back to zeros and disconnected, but does not close it.
    QCoro::waitFor(service->updateConnectionStatus());
    EXPECT_EQ(shown("weightText"), QStringLiteral("000.000"));
    EXPECT_TRUE(shown("connectionBadge").endsWith(QStringLiteral("Deconnecte")));
    EXPECT_TRUE(service->isOpen());
}

TEST_F(ClientDisplayServiceTest, aReadingWithoutNumberShowsZeros)
{
    ASSERT_TRUE(open(std::nullopt));
    // Without a company name the window reports no such label at all, which shown() could not tell
    // from an empty text.
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("companyName")));
    // Any reading, even one without a number, means the scale is talking, so the badge says
    // connected over zeros.
    QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ERR ---"))));
    EXPECT_EQ(shown("weightText"), QStringLiteral("000.000"));
    EXPECT_TRUE(shown("connectionBadge").endsWith(QStringLiteral(" Connecte")));
}

TEST_F(ClientDisplayServiceTest, aMalformedMessageIsIgnoredAndAnswered)
{
    ASSERT_TRUE(open(QStringLiteral("Coop")));
    QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ST 3 kg"))));
    // Goes straight to the facility, because the service builds its messages itself and gives no
    // way to send a broken one.
    const QString reply = QCoro::waitFor(facility->invokeMethod(*service->windowId(), QStringLiteral("updateWeight"), QStringLiteral("{oops")));
    EXPECT_EQ(reply, QString());
    EXPECT_EQ(shown("weightText"), QStringLiteral("003.000"));
}

TEST_F(ClientDisplayServiceTest, openingTwiceGivesOneWindow)
{
    ASSERT_TRUE(open(QStringLiteral("Coop")));
    const std::optional<qint64> first = service->windowId();
    // The second open succeeds too, but by keeping the window there is: the id and the count stay
    // as they were.
    ASSERT_TRUE(open(QStringLiteral("Coop")));
    EXPECT_EQ(service->windowId(), first);
    EXPECT_EQ(facility->openWindowCount(), 1);
}

TEST_F(ClientDisplayServiceTest, afterTheWindowIsClosedByHandTheNextUpdateFailsQuietlyAndLaterOnesSendNothing)
{
    ASSERT_TRUE(open(QStringLiteral("Coop")));
    // The user closes the second window: the service is not told.
    QCoro::waitFor(facility->closeWindow(*service->windowId()));
    // Waits until the process is really gone; otherwise the next update could still reach it and
    // succeed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return facility->openWindowCount() == 0; }, generousMs));
    EXPECT_TRUE(service->isOpen());

    // The failed send is how the service learns of the loss: it drops the id and lets no error out
    // to the caller.
    QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ST 1 kg"))));
    EXPECT_FALSE(service->isOpen());
    EXPECT_EQ(service->windowId(), std::nullopt);
    // With no id left, both kinds of update must finish without bringing the window back.
    QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ST 2 kg"))));
    QCoro::waitFor(service->updateConnectionStatus());
    EXPECT_FALSE(service->isOpen());

    ASSERT_TRUE(open(QStringLiteral("Coop")));
    EXPECT_EQ(facility->openWindowCount(), 1);
    QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ST 4 kg"))));
    EXPECT_EQ(shown("weightText"), QStringLiteral("004.000"));
}

TEST_F(ClientDisplayServiceTest, openingAWindowWhoseProcessHasGoneOpensANewOne)
{
    ASSERT_TRUE(open(QStringLiteral("Coop")));
    const qint64 first = *service->windowId();
    QCoro::waitFor(facility->closeWindow(first));
    // No update is sent after this, so the service still holds the old id when it is asked to
    // open. It has to find out by itself that this window is gone instead of returning true for
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return facility->openWindowCount() == 0; }, generousMs));

    ASSERT_TRUE(open(QStringLiteral("Coop")));
    EXPECT_NE(service->windowId(), first);
    EXPECT_EQ(facility->openWindowCount(), 1);
}

TEST_F(ClientDisplayServiceTest, closeWindowEndsTheSecondProcessAndForgetsIt)
{
    ASSERT_TRUE(open(QStringLiteral("Coop")));
    QCoro::waitFor(service->closeWindow());
    // The service forgets the window as soon as the close completes, while the process may take
    // longer to end, hence the wait below.
    EXPECT_FALSE(service->isOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return facility->openWindowCount() == 0; }, generousMs));
    // Closing again with nothing open must complete as well.
    QCoro::waitFor(service->closeWindow());
}

// What the display benchmark reads: the digits' paints, each noted once, after the noting began.
TEST_F(ClientDisplayServiceTest, theWindowReportsTheDigitsItHasPaintedOnceAsked)
{
    ASSERT_TRUE(open(QStringLiteral("Coop")));
    const qint64 windowId = *service->windowId();
    // The first request starts the noting and returns an empty list, so the paints made while the
    // window opened are left out.
    EXPECT_EQ(blockingWait(facility->windowPaints(windowId)), QStringLiteral("[]"));
    QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ST 12.5 kg"))));
    QJsonArray digits;
    // Called repeatedly until a reply holds a paint of the digits, as the window may paint after
    // the first request. Polling stops at that reply, so the count of 1 below means it listed the
    // paint once.
    const auto paintedDigits = [&] {
        for (const QJsonValue &paint : QJsonDocument::fromJson(blockingWait(facility->windowPaints(windowId)).toUtf8()).array()) {
            if (paint[QStringLiteral("name")] == QStringLiteral("weightText")) {
                digits.append(paint);
            }
        }
        return !digits.isEmpty();
    };
    ASSERT_EVENTUALLY(paintedDigits(), generousMs);
    ASSERT_EQ(digits.size(), 1);
    EXPECT_EQ(digits[0][QStringLiteral("text")], QStringLiteral("012.500"));
    // The time is carried as a string. A missing or unreadable one becomes 0, which the check
    // against 0 catches.
    const qint64 paintedAt = digits[0][QStringLiteral("at")].toString().toLongLong();
    // The two times can be compared only if the window stamps its paints in nanoseconds of the
    // same steady clock, shared by the processes of one machine.
    const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    EXPECT_GT(paintedAt, 0);
    EXPECT_LE(paintedAt, now);
}

enum class Call { Open, Close };

// One race: the calls in order, the result of each Open (a Close gives none), and whether a window
// remains at the end.
struct RaceCase {
    const char *name;
    std::vector<Call> calls;
    // What each open gives, in the order called.
    std::vector<bool> opened;
    bool openAfterwards;
};

// Uses WithParamInterface rather than TestWithParam because the fixture already derives from Test,
// which must not be inherited twice.
class ClientDisplayServiceRaceTest : public ClientDisplayServiceTest, public ::testing::WithParamInterface<RaceCase> {};

// Every call is made before the first window has had time to start.
TEST_P(ClientDisplayServiceRaceTest, oneWindowIsCreatedAtATimeAndTheLastCallDecides)
{
    // QCoro tasks start running when called, up to their first suspension. Keeping them here
    // without waiting makes the calls overlap, since no event loop runs between them.
    std::vector<QCoro::Task<bool>> opens;
    std::vector<QCoro::Task<>> closes;
    for (const Call call : GetParam().calls) {
        if (call == Call::Open) {
            opens.push_back(service->openWindow(QStringLiteral("Coop")));
        } else {
            closes.push_back(service->closeWindow());
        }
    }
    std::vector<bool> opened;
    for (QCoro::Task<bool> &open : opens) {
        opened.push_back(blockingWait(std::move(open)));
    }
    for (QCoro::Task<> &close : closes) {
        blockingWait(std::move(close));
    }
    EXPECT_EQ(opened, GetParam().opened);
    EXPECT_EQ(service->isOpen(), GetParam().openAfterwards);
    const int windows = GetParam().openAfterwards ? 1 : 0;
    // A window left behind would stay connected.
    ASSERT_EVENTUALLY_EQ(facility->openWindowCount(), windows, generousMs);
    // The window that remains must also work, not just be counted.
    if (GetParam().openAfterwards) {
        QCoro::waitFor(service->updateWeight(reading(QStringLiteral("ST 7 kg"))));
        EXPECT_EQ(shown("weightText"), QStringLiteral("007.000"));
    }
}

// Two opens share one window and both succeed. A close makes the opens still under way before it
// return false, and an open after the close gets a window of its own: Open, Close, Open gives
// false, then true.
INSTANTIATE_TEST_SUITE_P(Calls, ClientDisplayServiceRaceTest, ::testing::Values(
    RaceCase{"OpenOpen", {Call::Open, Call::Open}, {true, true}, true},
    RaceCase{"OpenClose", {Call::Open, Call::Close}, {false}, false},
    RaceCase{"OpenOpenClose", {Call::Open, Call::Open, Call::Close}, {false, false}, false},
    RaceCase{"OpenCloseOpen", {Call::Open, Call::Close, Call::Open}, {false, true}, true}),
    [](const ::testing::TestParamInfo<RaceCase> &info) { return std::string(info.param.name); });

TEST(ClientDisplayServiceWithoutWindowsTest, failingToOpenReturnsFalse)
{
    // The program path does not exist, so no process can start; the failure must come back as
    // false and leave no id behind.
    const auto service = std::make_shared<ClientDisplayService>(
        std::make_shared<ProcessSecondWindowFacility>(QStringLiteral("/nonexistent/tarvelo")));
    EXPECT_FALSE(QCoro::waitFor(service->openWindow(QStringLiteral("Coop"))));
    EXPECT_FALSE(service->isOpen());
    EXPECT_EQ(service->windowId(), std::nullopt);
}

TEST(ClientDisplayMessageTest, membersFollowTheDocumentedOrder)
{
    // The strings are compared whole, so the order of the members counts. The weight is sent as
    // 12.500, without padding; the screen adds the leading zeros.
    EXPECT_EQ(ClientDisplayService::weightMessage(WeightData::fromRawString(QStringLiteral("ST,GS,+0012.50kg"))),
              QStringLiteral(R"({"weight":"12.500","unit":"kg","connected":true,"raw":"ST,GS,+0012.50kg"})"));
    // Without a number the raw text itself is sent as the weight, and the unit falls back to kg.
    EXPECT_EQ(ClientDisplayService::weightMessage(WeightData::fromRawString(QStringLiteral("ERR"))),
              QStringLiteral(R"({"weight":"ERR","unit":"kg","connected":true,"raw":"ERR"})"));
    EXPECT_EQ(ClientDisplayService::disconnectedMessage(), QStringLiteral(R"({"weight":"---","unit":"kg","connected":false})"));
    EXPECT_EQ(ClientDisplayService::startArguments(QStringLiteral("Coop \"A\"")),
              QStringLiteral(R"({"windowType":"clientDisplay","companyName":"Coop \"A\""})"));
}

} // namespace
