#include "core/platform/desktop_file_opener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

bool DesktopFileOpener::open(const QString &filePath)
{
    const QUrl url = QUrl::fromLocalFile(filePath);
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        return QDesktopServices::openUrl(url);
    }
    // Owned by the application, so that one left running is let go at the end at the latest.
    auto *launcher = new QProcess(QCoreApplication::instance());
    launcher->setProgram(xdgOpen);
    launcher->setArguments({url.toString()});
    launcher->setStandardInputFile(QProcess::nullDevice());
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    launcher->start();
    if (!launcher->waitForStarted(verdictMs)) {
        delete launcher;
        return false;
    }
    if (!launcher->waitForFinished(verdictMs)) {
        QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
        return true;
    }
    const bool opened = launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
    delete launcher;
    return opened;
}
