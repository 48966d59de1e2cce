// The real desktop opener, with stand-ins for xdg-open first on the PATH: a file counts as opened
// only when xdg-open says so, or while it runs the program in the foreground.
#include "core/platform/desktop_file_opener.h"

#include "support/blocking_wait.h"
#include "support/eventually.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DesktopFileOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        _path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ":" + _path);
    }
    void TearDown() override { qputenv("PATH", _path); }

    // An xdg-open that writes what it was asked to open into asked.txt, then runs `rest`.
    void installXdgOpen(const QByteArray &rest)
    {
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + QFile::encodeName(bin.filePath(QStringLiteral("asked.txt"))) + "'\n" + rest + "\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QString asked() const
    {
        QFile file(bin.filePath(QStringLiteral("asked.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir bin;
    QTemporaryDir documents;

private:
    QByteArray _path;
};

TEST_F(DesktopFileOpenerTest, AFileIsOpenedOnlyWhenXdgOpenSaysSo)
{
    const struct {
        const char *name;
        QByteArray script;
        bool opened;
    } cases[] = {
        {"a program took it", "exit 0", true},
        {"no method available", "echo 'xdg-open: no method available' >&2; exit 3", false},
        {"the program failed", "exit 4", false},
        {"killed", "kill -9 $$", false},
    };
    const QString folder = documents.path();
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        installXdgOpen(testCase.script);
        DesktopFileOpener opener;
        EXPECT_EQ(blockingWait(opener.open(folder)), testCase.opened);
        EXPECT_EQ(asked(), QUrl::fromLocalFile(folder).toString());
    }
}

// Outside a desktop session xdg-open runs the program itself and ends with it.
TEST_F(DesktopFileOpenerTest, AProgramRunInTheForegroundCountsAsOpened)
{
    installXdgOpen("sleep 3");
    DesktopFileOpener opener;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(blockingWait(opener.open(documents.path())));
    EXPECT_LT(elapsed.elapsed(), DesktopFileOpener::verdictMs + 1000);
    // Left to end on its own, then let go.
    ASSERT_EVENTUALLY(QCoreApplication::instance()->findChildren<QProcess *>().isEmpty(), 10000);
}

// The verdict is awaited: the window's events go on while xdg-open decides.
TEST_F(DesktopFileOpenerTest, TheWindowGoesOnWhileTheVerdictIsAwaited)
{
    installXdgOpen("sleep 3");
    DesktopFileOpener opener;
    bool ticked = false;
    bool tickedBeforeTheVerdict = false;
    QTimer::singleShot(50, [&ticked] { ticked = true; });
    const auto openThenLook = [&]() -> QCoro::Task<bool> {
        QCoro::Task<bool> opening = opener.open(documents.path());
        const bool opened = co_await std::move(opening);
        tickedBeforeTheVerdict = ticked;
        co_return opened;
    };
    EXPECT_TRUE(blockingWait(openThenLook()));
    EXPECT_TRUE(tickedBeforeTheVerdict);
    ASSERT_EVENTUALLY(QCoreApplication::instance()->findChildren<QProcess *>().isEmpty(), 10000);
}

} // namespace
