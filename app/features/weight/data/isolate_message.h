#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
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

    static IsolateStartMessage inputOf(const SerialPortSettingsEntity &settings)
    {
        return {settings.portName, static_cast<int>(settings.baudRate), static_cast<int>(settings.dataBits),
                static_cast<int>(settings.stopBits), settings.parity};
    }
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

// A text already worded for the user, with the step that failed and the system's own reason, so
// that the port test can word it its own way.
struct IsolateErrorMessage {
    enum class Stage { setUp, open, read, linkLost };

    QString message;
    Stage stage = Stage::setUp;
    QString reason;
};

using IsolateMessage = std::variant<IsolateCommandChannelMessage, IsolateStatusMessage, IsolateDataMessage, IsolateErrorMessage>;

Q_DECLARE_METATYPE(IsolateMessage)
