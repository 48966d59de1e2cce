/*
 * Keeps the scale's input port and the output in a single row of serial_port_settings, as two
 * parallel sets of port name, baud rate, data bits, parity and stop bits. The record holds a whole
 * row, the companion has the same fields wrapped in Value, and the table type holds the SQL and
 * links each column to both structs. Input and output members are told apart only by the output
 * prefix.
 */
#pragma once

#include "core/database/sqlite/column.h"
#include "core/database/sqlite/value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>

// The scale's input port and the optional output (second screen or repeater); one row at most.
struct SerialPortSetting {
    qint64 id = 0;
    QString portName{};
    // A default-constructed record has 0 for speed, data bits and stop bits, while a row created
    // from the SQL defaults has 9600, 8 and 1; the two are not interchangeable.
    qint64 baudRate = 0;
    qint64 dataBits = 0;
    QString parity{};
    qint64 stopBits = 0;
    // The row has one active flag, with no separate one for the output. Here false matches the SQL
    // default of 0.
    bool isActive = false;
    QString outputType{};
    QString outputPortName{};
    qint64 outputBaudRate = 0;
    qint64 outputDataBits = 0;
    QString outputParity{};
    qint64 outputStopBits = 0;
    std::optional<QDateTime> updatedAt{};

    // Compares updatedAt too, so two rows with identical port settings but different update times
    // are unequal.
    bool operator==(const SerialPortSetting &) const = default;
    QString toString() const;
};
size_t qHash(const SerialPortSetting &row, size_t seed = 0);

// Fields keep the record's names and order. As an aggregate it can be initialised by position or
// by designator, and moving a field can break such calls.
struct SerialPortSettingsCompanion {
    Value<qint64> id{};
    Value<QString> portName{};
    Value<qint64> baudRate{};
    Value<qint64> dataBits{};
    Value<QString> parity{};
    Value<qint64> stopBits{};
    Value<bool> isActive{};
    Value<QString> outputType{};
    Value<QString> outputPortName{};
    Value<qint64> outputBaudRate{};
    Value<qint64> outputDataBits{};
    Value<QString> outputParity{};
    Value<qint64> outputStopBits{};
    Value<std::optional<QDateTime>> updatedAt{};

    bool operator==(const SerialPortSettingsCompanion &) const = default;
    QString toString() const;
};

struct SerialPortSettingsTable {
    using Record = SerialPortSetting;
    using Companion = SerialPortSettingsCompanion;
    static constexpr const char *name = "serial_port_settings";
    static constexpr const char *recordName = "SerialPortSetting";
    static constexpr const char *companionName = "SerialPortSettingsCompanion";
    // Left to its defaults, a row describes 9600 baud, 8 data bits, no parity and 1 stop bit on
    // both sides, inactive. Only is_active has a CHECK, which refuses a value such as 2; for
    // parity, output_type and the port numbers the choice of valid values rests with the writer.
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"serial_port_settings\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"port_name\" TEXT NOT NULL DEFAULT '', "
        "\"baud_rate\" INTEGER NOT NULL DEFAULT 9600, "
        "\"data_bits\" INTEGER NOT NULL DEFAULT 8, "
        "\"parity\" TEXT NOT NULL DEFAULT 'none', "
        "\"stop_bits\" INTEGER NOT NULL DEFAULT 1, "
        "\"is_active\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_active\" IN (0, 1)), "
        "\"output_type\" TEXT NOT NULL DEFAULT 'screen', "
        "\"output_port_name\" TEXT NOT NULL DEFAULT '', "
        "\"output_baud_rate\" INTEGER NOT NULL DEFAULT 9600, "
        "\"output_data_bits\" INTEGER NOT NULL DEFAULT 8, "
        "\"output_parity\" TEXT NOT NULL DEFAULT 'none', "
        "\"output_stop_bits\" INTEGER NOT NULL DEFAULT 1, "
        "\"updated_at\" INTEGER NULL)";
    // Input and output members have the same types, so linking output_baud_rate to baudRate would
    // compile and mix the two ports; keep the prefix in step across all four arguments.
    static constexpr auto columns = std::tuple{
        column("id", "id", &SerialPortSetting::id, &SerialPortSettingsCompanion::id),
        column("port_name", "portName", &SerialPortSetting::portName, &SerialPortSettingsCompanion::portName),
        column("baud_rate", "baudRate", &SerialPortSetting::baudRate, &SerialPortSettingsCompanion::baudRate),
        column("data_bits", "dataBits", &SerialPortSetting::dataBits, &SerialPortSettingsCompanion::dataBits),
        column("parity", "parity", &SerialPortSetting::parity, &SerialPortSettingsCompanion::parity),
        column("stop_bits", "stopBits", &SerialPortSetting::stopBits, &SerialPortSettingsCompanion::stopBits),
        column("is_active", "isActive", &SerialPortSetting::isActive, &SerialPortSettingsCompanion::isActive),
        column("output_type", "outputType", &SerialPortSetting::outputType, &SerialPortSettingsCompanion::outputType),
        column("output_port_name", "outputPortName", &SerialPortSetting::outputPortName, &SerialPortSettingsCompanion::outputPortName),
        column("output_baud_rate", "outputBaudRate", &SerialPortSetting::outputBaudRate, &SerialPortSettingsCompanion::outputBaudRate),
        column("output_data_bits", "outputDataBits", &SerialPortSetting::outputDataBits, &SerialPortSettingsCompanion::outputDataBits),
        column("output_parity", "outputParity", &SerialPortSetting::outputParity, &SerialPortSettingsCompanion::outputParity),
        column("output_stop_bits", "outputStopBits", &SerialPortSetting::outputStopBits, &SerialPortSettingsCompanion::outputStopBits),
        column("updated_at", "updatedAt", &SerialPortSetting::updatedAt, &SerialPortSettingsCompanion::updatedAt),
    };
};
