#include "core/platform/desktop_file_opener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <QCoro/QCoroProcess>

#include <chrono>

QCoro::Task<bool> DesktopFileOpener::open(QString filePath)
{
    const QUrl url = QUrl::fromLocalFile(filePath);
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        co_return QDesktopServices::openUrl(url);
    }
    // Owned by the application, so that one left running is let go at the end at the latest.
    const QPointer<QProcess> launcher = new QProcess(QCoreApplication::instance());
    launcher->setProgram(xdgOpen);
    launcher->setArguments({url.toString()});
    launcher->setStandardInputFile(QProcess::nullDevice());
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    const std::chrono::milliseconds verdict(verdictMs);
    // The awaitable wrapper lives in this frame: its operations refer to it while they wait.
    auto awaitable = qCoro(launcher.data());
    QCoro::Task<bool> starting = awaitable.start(QIODevice::ReadOnly, verdict);
    const bool started = co_await std::move(starting);
    if (!launcher) {
        co_return false;
    }
    if (!started) {
        delete launcher.data();
        co_return false;
    }
    QCoro::Task<bool> finishing = awaitable.waitForFinished(verdict);
    // One that ended before the wait began has finished too.
    const bool finished = co_await std::move(finishing) || (launcher && launcher->state() == QProcess::NotRunning);
    if (!launcher) {
        co_return false;
    }
    if (!finished) {
        QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
        co_return true;
    }
    const bool opened = launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
    delete launcher.data();
    co_return opened;
}
