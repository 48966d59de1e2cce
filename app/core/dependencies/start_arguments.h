#pragma once

#include <QJsonObject>
#include <QStringList>

// What the entry point reads from its arguments: none for the main window; "multi_window", the
// window's identifier and a JSON object text for a window started by the second-window facility.
struct StartArguments {
    bool isSecondWindow = false;
    QJsonObject windowArguments;

    // True when the window shows only the client display.
    bool isClientDisplay() const;

    // A missing, empty or malformed third argument counts as an empty object.
    static StartArguments parse(const QStringList &arguments);
};
