#pragma once

#include <QStringList>
#include <QUrl>

// The launcher's own options, read from the raw command line before any application object
// exists, so that "--help", "--version" and a wrong option need no display. Qt's own options
// ("-platform offscreen", "-style fusion"...) are let through for the application object.
struct LauncherOptions {
    enum class Request {
        // Open the window (or the producer's window with --window-server).
        run,
        help,
        version,
        // `error` says why; the usage follows it on the error output.
        wrongUsage,
    };

    Request request = Request::run;
    QUrl backendUrl;
    // Set in a second window: the main window's local socket, where its calls come from.
    QString windowServer;
    // What goes to App::main: the second window's "multi_window <id> <json>", nothing otherwise.
    QStringList appArguments;
    QString error;

    static LauncherOptions parse(const QStringList &commandLine);
    static LauncherOptions parse(int argc, char **argv);
    static QString usage();
    static QString version();
};
