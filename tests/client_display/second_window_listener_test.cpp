#include "core/platform/process_second_window_facility.h"
#include "core/platform/second_window_channel.h"
#include "core/platform/second_window_listener.h"
#include "support/blocking_wait.h"
#include "support/eventually.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int listenerWaitMs = 60000;
// Well under the hello time-out: what is refused "at once" must be closed by then.
constexpr int atOnceMs = SecondWindowListener::helloTimeoutMs / 2;

using Sockets = std::vector<std::unique_ptr<QLocalSocket>>;

Sockets connectSilently(const QString &serverName, int count)
{
    Sockets sockets;
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(serverName);
        EXPECT_TRUE(socket->waitForConnected(5000));
        sockets.push_back(std::move(socket));
    }
    return sockets;
}

int closedCount(const Sockets &sockets)
{
    int closed = 0;
    for (const auto &socket : sockets) {
        closed += socket->state() == QLocalSocket::UnconnectedState ? 1 : 0;
    }
    return closed;
}

struct SocketCase {
    const char *name;
    // What a stranger does to the main window's socket; gives the connections it opened.
    std::function<Sockets(ProcessSecondWindowFacility &)> provoke;
    // Connections closed well before the hello time-out, then by it.
    int closedAtOnce;
    int closedByHelloTimeout;
};

// A main window with one real second window open, then a stranger on its socket: the stranger's
// connections are closed as the case says, the open window still answers and a new one opens.
class SecondWindowListenerTest : public ::testing::TestWithParam<SocketCase> {
protected:
    SecondWindowListenerTest() : facility(std::make_shared<ProcessSecondWindowFacility>(QStringLiteral(TARVELO_LAUNCHER))) {}

    qint64 openWindow() { return blockingWait(facility->createWindow(QStringLiteral(R"({"windowType":"clientDisplay"})"))); }

    bool answers(qint64 windowId)
    {
        try {
            return blockingWait(facility->windowTexts(windowId)).contains(QStringLiteral("weightText"));
        } catch (const SecondWindowException &) {
            return false;
        }
    }

    std::shared_ptr<ProcessSecondWindowFacility> facility;
};

TEST_P(SecondWindowListenerTest, closesWhatIsNotASecondWindowAndKeepsServing)
{
    const qint64 first = openWindow();
    const Sockets sockets = GetParam().provoke(*facility);

    ASSERT_EVENTUALLY(closedCount(sockets) >= GetParam().closedAtOnce, atOnceMs);
    EXPECT_EQ(closedCount(sockets), GetParam().closedAtOnce);
    ASSERT_EVENTUALLY_EQ(closedCount(sockets), GetParam().closedAtOnce + GetParam().closedByHelloTimeout,
                         SecondWindowListener::helloTimeoutMs + 10000);

    EXPECT_TRUE(answers(first));
    const qint64 second = openWindow();
    EXPECT_TRUE(answers(second));
    EXPECT_EQ(facility->openWindowCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Strangers, SecondWindowListenerTest, ::testing::Values(
    SocketCase{"LongFirstLineWithoutEnd", [](ProcessSecondWindowFacility &facility) {
        Sockets sockets = connectSilently(facility.serverName(), 1);
        sockets.front()->write(QByteArray(2 * SecondWindowChannel::maxLineLength, 'x'));
        return sockets;
    }, 1, 0},
    SocketCase{"NoHello", [](ProcessSecondWindowFacility &facility) {
        return connectSilently(facility.serverName(), 1);
    }, 0, 1},
    SocketCase{"TooManyConnections", [](ProcessSecondWindowFacility &facility) {
        return connectSilently(facility.serverName(), SecondWindowListener::maxConnectionsAwaitingHello + 4);
    }, 4, SecondWindowListener::maxConnectionsAwaitingHello},
    SocketCase{"ListenerStopped", [](ProcessSecondWindowFacility &facility) {
        // As Qt does when accepting fails (at the limit of open files): the socket file goes too.
        facility.findChild<QLocalServer *>()->close();
        return Sockets{};
    }, 0, 0}),
    [](const ::testing::TestParamInfo<SocketCase> &info) { return std::string(info.param.name); });

struct LauncherCase {
    const char *name;
    QStringList arguments;
};

class LauncherWindowServerTest : public ::testing::TestWithParam<LauncherCase> {};

// A second window without the main window's socket would start as a main window.
TEST_P(LauncherWindowServerTest, refusesAnEmptyWindowServerWithAMessage)
{
    QProcess launcher;
    launcher.start(QStringLiteral(TARVELO_LAUNCHER), GetParam().arguments);
    ASSERT_TRUE(launcher.waitForFinished(listenerWaitMs)) << "the launcher started a window";
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 2);
    EXPECT_TRUE(launcher.readAllStandardError().contains("--window-server"));
}

INSTANTIATE_TEST_SUITE_P(Arguments, LauncherWindowServerTest, ::testing::Values(
    LauncherCase{"Empty", {QStringLiteral("--window-server"), QString(), QStringLiteral("multi_window"), QStringLiteral("1"),
                           QStringLiteral(R"({"windowType":"clientDisplay"})")}},
    LauncherCase{"Missing", {QStringLiteral("--window-server")}}),
    [](const ::testing::TestParamInfo<LauncherCase> &info) { return std::string(info.param.name); });

} // namespace
