#include "core/platform/guarded_local_server.h"
#include "support/eventually.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Sockets = std::vector<std::unique_ptr<QLocalSocket>>;

int closedCount(const Sockets &sockets)
{
    int closed = 0;
    for (const auto &socket : sockets) {
        closed += socket->state() == QLocalSocket::UnconnectedState ? 1 : 0;
    }
    return closed;
}

// Sets the limit of open files of a running process; gives the limit it had.
rlimit setOpenFilesLimit(qint64 pid, rlim_t files)
{
    rlimit before{};
    EXPECT_EQ(::prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, nullptr, &before), 0);
    const rlimit after{files, before.rlim_max};
    EXPECT_EQ(::prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, &after, nullptr), 0);
    return before;
}

// Which file a path names (none: all zero). A file made anew in the same place differs by its
// inode or, where the number was given again, by its change time.
struct FileIdentity {
    ino_t inode = 0;
    timespec changed{};
    bool operator==(const FileIdentity &other) const
    {
        return inode == other.inode && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileIdentity identityOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return {};
    }
    return {status.st_ino, status.st_ctim};
}

// The lowest descriptor a running process has not open: the next file it opens would take it.
rlim_t lowestFreeDescriptor(qint64 pid)
{
    std::set<rlim_t> open;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        open.insert(std::stoul(entry.path().filename().string()));
    }
    rlim_t free = 0;
    while (open.contains(free)) {
        ++free;
    }
    return free;
}

} // namespace

// The real program, twice, for one user (one home, one runtime folder), on the offscreen platform.
class SingleInstanceTest : public ::testing::Test {
protected:
    static constexpr int timeout = 60000;
    // A second launch only asks the first and ends: well under what a start of the window takes.
    static constexpr int quickExit = 10000;

    std::unique_ptr<QProcess> launch(const QStringList &arguments = {})
    {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TARVELO_REPORT_RAISE"), QStringLiteral("1"));
        program->setProcessEnvironment(environment);
        program->start(QStringLiteral(TARVELO_PROGRAM), arguments);
        EXPECT_TRUE(program->waitForStarted(timeout));
        return program;
    }

    QString socketPath() const { return QDir(runtime.path()).filePath(QStringLiteral("tarvelo-instance.socket")); }

    // The first launch is ready once it listens.
    void awaitListening(QProcess &program)
    {
        ASSERT_EVENTUALLY(QFileInfo::exists(socketPath()) || program.state() == QProcess::NotRunning, timeout);
        ASSERT_EQ(program.state(), QProcess::Running);
    }

    // Connections that say nothing; those the program refuses may fail or close at once.
    Sockets connectSilently(int count) const
    {
        Sockets sockets;
        for (int i = 0; i < count; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(socketPath());
            socket->waitForConnected(5000);
            sockets.push_back(std::move(socket));
        }
        return sockets;
    }

    void expectRaisedBySecondLaunch(QProcess &first)
    {
        QString firstOutput;
        const std::unique_ptr<QProcess> second = launch();
        ASSERT_TRUE(second->waitForFinished(quickExit)) << "the second launch did not end";
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
        ASSERT_EVENTUALLY((firstOutput += QString::fromUtf8(first.readAllStandardOutput())).contains(QStringLiteral("Fenetre ramenee au premier plan")),
                          timeout);
        EXPECT_EQ(first.state(), QProcess::Running);
    }

    static void stop(QProcess &program)
    {
        program.terminate();
        if (!program.waitForFinished(timeout)) {
            program.kill();
            program.waitForFinished(timeout);
        }
    }

    QTemporaryDir home;
    QTemporaryDir runtime;
};

TEST_F(SingleInstanceTest, ASecondLaunchEndsAtOnceAndTheFirstWindowComesToTheFront)
{
    const std::unique_ptr<QProcess> first = launch();
    awaitListening(*first);
    expectRaisedBySecondLaunch(*first);
    stop(*first);
}

// After a crash the lock names a process that is gone and the socket file stays: the next launch
// is the first one all the same.
TEST_F(SingleInstanceTest, WhatACrashedLaunchLeftDoesNotBlockTheNextOne)
{
    const std::unique_ptr<QProcess> crashed = launch();
    awaitListening(*crashed);
    crashed->kill();
    crashed->waitForFinished(timeout);
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    const std::unique_ptr<QProcess> next = launch();
    ASSERT_FALSE(next->waitForFinished(2000)) << next->readAllStandardError().toStdString();
    expectRaisedBySecondLaunch(*next);
    stop(*next);
}

// The commands and the producer's window are not main windows: they run beside the first one.
TEST_F(SingleInstanceTest, CommandsAndTheProducerWindowAreNotCounted)
{
    const std::unique_ptr<QProcess> first = launch();
    awaitListening(*first);
    const QString database = QDir(home.path()).filePath(QStringLiteral("Documents/tarvelo.db"));
    ASSERT_EVENTUALLY(QFileInfo::exists(database), timeout);

    const std::unique_ptr<QProcess> backup =
        launch({QStringLiteral("backup"), QStringLiteral("--output"), home.filePath(QStringLiteral("copy.db"))});
    ASSERT_TRUE(backup->waitForFinished(timeout));
    EXPECT_EQ(backup->exitCode(), 0) << backup->readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("copy.db"))));

    // A producer's window goes to its own main window's socket (here none answers), never to this one.
    const std::unique_ptr<QProcess> producerWindow =
        launch({QStringLiteral("--window-server"), home.filePath(QStringLiteral("no-such-socket")), QStringLiteral("multi_window"),
                QStringLiteral("1"), QStringLiteral("{\"windowType\":\"clientDisplay\"}")});
    ASSERT_TRUE(producerWindow->waitForFinished(timeout));
    EXPECT_TRUE(producerWindow->readAllStandardError().contains("Fenetre principale injoignable"));
    EXPECT_FALSE(first->readAllStandardOutput().contains("Fenetre ramenee"));
    stop(*first);
}

// A connection that says nothing is closed after the time to speak; beyond the few that may
// wait, connections are closed at once. A later launch still gets its answer.
TEST_F(SingleInstanceTest, SilentConnectionsAreClosedAndALaterLaunchStillGetsThrough)
{
    const std::unique_ptr<QProcess> first = launch();
    awaitListening(*first);
    constexpr int beyondTheCap = 4;
    const Sockets sockets = connectSilently(GuardedLocalServer::maxWaiting + beyondTheCap);
    ASSERT_EVENTUALLY(closedCount(sockets) >= beyondTheCap, GuardedLocalServer::speakTimeoutMs / 2);
    EXPECT_EQ(closedCount(sockets), beyondTheCap);
    ASSERT_EVENTUALLY_EQ(closedCount(sockets), GuardedLocalServer::maxWaiting + beyondTheCap, GuardedLocalServer::speakTimeoutMs + 10000);
    expectRaisedBySecondLaunch(*first);
    stop(*first);
}

// More connections held than the program may open files: it keeps only the few that may wait,
// so it never runs out of files, and its socket stays for the next launch.
TEST_F(SingleInstanceTest, AFloodOfHeldConnectionsUnderALowLimitOfOpenFilesLeavesItReachable)
{
    const std::unique_ptr<QProcess> first = launch();
    awaitListening(*first);
    setOpenFilesLimit(first->processId(), 300);
    const Sockets sockets = connectSilently(400);
    ASSERT_EVENTUALLY_EQ(closedCount(sockets), int(sockets.size()), GuardedLocalServer::speakTimeoutMs + 20000);
    EXPECT_TRUE(QFileInfo::exists(socketPath()));
    expectRaisedBySecondLaunch(*first);
    stop(*first);
}

// At the limit of open files accepting fails: Qt closes the listener and removes its socket file.
// The program listens again (here at once, in the place its own socket left) and, once files are
// free again, the next launch reaches it. The limit is the program's lowest free descriptor, so
// that accepting needs one file too many while everything it holds stays.
TEST_F(SingleInstanceTest, AListenerStoppedForWantOfFilesListensAgainForTheNextLaunch)
{
    const std::unique_ptr<QProcess> first = launch();
    awaitListening(*first);
    // Once it has raised its window, its start is over: it opens no more files by itself.
    expectRaisedBySecondLaunch(*first);
    const FileIdentity listening = identityOf(socketPath());
    const rlimit before = setOpenFilesLimit(first->processId(), lowestFreeDescriptor(first->processId()));
    // A file it closes meanwhile (the last launch's connection) may take one connection in: the
    // next fails.
    const Sockets sockets = connectSilently(3);
    // The socket file went away with the listener that stopped, and a new one took its place.
    ASSERT_EVENTUALLY(identityOf(socketPath()) != listening, timeout);
    ASSERT_EQ(first->state(), QProcess::Running);

    setOpenFilesLimit(first->processId(), before.rlim_cur);
    ASSERT_EVENTUALLY(QFileInfo::exists(socketPath()), timeout);
    expectRaisedBySecondLaunch(*first);
    stop(*first);
}
