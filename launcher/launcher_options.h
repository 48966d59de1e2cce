#pragma once

#include <QStringList>
#include <QUrl>

// The launcher's own options, taken out of the command line before the rest goes to App::main.
struct LauncherOptions {
    QUrl backendUrl;
    // Set in a second window: the main window's local socket, where its calls come from.
    QString windowServer;
    QStringList appArguments;
    QString error;

    static LauncherOptions parse(const QStringList &commandLine);
};
