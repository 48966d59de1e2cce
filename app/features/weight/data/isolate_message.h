#pragma once

#include "features/weight/data/isolate_command_channel.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <memory>
#include <variant>

// What the service hands the worker when it starts it: only the input side of the settings.
struct IsolateStartMessage {
    QString portName;
    int baudRate = 9600;
    int dataBits = 8;
    int stopBits = 1;
    QString parity;
};

// The worker's reports, handled on the main thread one at a time in the order sent.
struct IsolateCommandChannelMessage {
    std::shared_ptr<IsolateCommandChannel> channel;
};

struct IsolateStatusMessage {
    bool connected = false;
};

// One piece exactly as read from the port.
struct IsolateDataMessage {
    QByteArray data;
};

// A text already worded for the user.
struct IsolateErrorMessage {
    QString message;
};

using IsolateMessage = std::variant<IsolateCommandChannelMessage, IsolateStatusMessage, IsolateDataMessage, IsolateErrorMessage>;

Q_DECLARE_METATYPE(IsolateMessage)
