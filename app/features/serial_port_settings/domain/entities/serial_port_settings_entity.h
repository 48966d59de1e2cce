#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

// The whole configuration of the scale link: the input port, whether the link is in use, and the
// output (client display window or repeater display on a second port).
struct SerialPortSettingsEntity {
    std::optional<qint64> id;
    QString portName;
    qint64 baudRate = 9600;
    qint64 dataBits = 8;
    QString parity = QStringLiteral("none");
    qint64 stopBits = 1;
    bool isActive = false;
    QString outputType = QStringLiteral("screen");
    QString outputPortName;
    qint64 outputBaudRate = 9600;
    qint64 outputDataBits = 8;
    QString outputParity = QStringLiteral("none");
    qint64 outputStopBits = 1;
    std::optional<QDateTime> updatedAt;

    bool operator==(const SerialPortSettingsEntity &other) const = default;

    bool isScreenMode() const { return outputType == QStringLiteral("screen"); }
    bool isRepeaterMode() const { return outputType == QStringLiteral("repeater"); }

    // libserialport's parity number for a stored parity text: none 0, even 2, odd 1, any other 0.
    static int parityCode(const QString &parity);
};

Q_DECLARE_METATYPE(SerialPortSettingsEntity)
