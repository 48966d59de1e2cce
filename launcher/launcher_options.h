#pragma once

#include <QStringList>
#include <QUrl>

// The launcher's own options, taken out of the command line before the rest goes to App::main.
struct LauncherOptions {
    QUrl backendUrl;
    QStringList appArguments;
    QString error;

    static LauncherOptions parse(const QStringList &commandLine);
};
