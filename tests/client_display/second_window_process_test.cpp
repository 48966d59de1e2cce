#include "core/platform/process_second_window_facility.h"
#include "core/platform/second_window_process.h"
#include "support/blocking_wait.h"
#include "support/eventually.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

bool processExists(pid_t pid)
{
    return ::kill(pid, 0) == 0;
}

pid_t readPid(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
}

// The second process of a window whose connection ends but which does not go: the main window
// gives it time to go while it goes on working, then kills it.
TEST(SecondWindowProcessTest, aWindowLingeringAfterItsConnectionEndsIsKilledLaterWithoutHoldingTheInterface)
{
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    qputenv("TARVELO_STUB_PID_FILE", pidFile.toUtf8());
    auto facility = std::make_shared<ProcessSecondWindowFacility>(QStringLiteral(TARVELO_LINGERING_WINDOW));
    const qint64 windowId = blockingWait(facility->createWindow(QStringLiteral("{}")));
    qunsetenv("TARVELO_STUB_PID_FILE");
    const pid_t pid = readPid(pidFile);
    ASSERT_GT(pid, 0);

    // The stub drops its connection at the first call and stays.
    EXPECT_THROW(blockingWait(facility->showWindow(windowId)), SecondWindowException);
    EXPECT_EQ(facility->openWindowCount(), 0);
    int ticksWhileItLingers = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileItLingers += processExists(pid) ? 1 : 0; });
    ticker.start(50);
    ASSERT_EVENTUALLY(!processExists(pid), 4 * SecondWindowProcess::exitGraceMs);
    // The grace is three seconds: the interface ran through most of it, then the process was killed.
    EXPECT_GE(ticksWhileItLingers, 20);
    ASSERT_EVENTUALLY(facility->findChildren<SecondWindowProcess *>().isEmpty(), 5000);
}

// Starts settle once per window, however close together the windows connect.
TEST(SecondWindowProcessTest, windowsStartedTogetherAllOpen)
{
    auto facility = std::make_shared<ProcessSecondWindowFacility>(QStringLiteral(TARVELO_LAUNCHER));
    const QString arguments = QStringLiteral(R"({"windowType":"clientDisplay"})");
    std::vector<QCoro::Task<qint64>> starts;
    for (int i = 0; i < 3; ++i) {
        starts.push_back(facility->createWindow(arguments));
    }
    QSet<qint64> windowIds;
    for (QCoro::Task<qint64> &start : starts) {
        windowIds.insert(blockingWait(std::move(start)));
    }
    EXPECT_EQ(windowIds.size(), 3);
    EXPECT_EQ(facility->openWindowCount(), 3);
    for (const qint64 windowId : windowIds) {
        EXPECT_TRUE(blockingWait(facility->windowTexts(windowId)).contains(QStringLiteral("weightText")));
    }
}

} // namespace
