#pragma once

#include "core/errors/failure.h"

#include <QString>

#include <variant>

struct TestSerialPortInitial {
    bool operator==(const TestSerialPortInitial &) const = default;
};
struct TestSerialPortConnecting {
    bool operator==(const TestSerialPortConnecting &) const = default;
};
struct TestSerialPortConnected {
    bool operator==(const TestSerialPortConnected &) const = default;
};
// `chunk` is the text just received, `allData` everything received since the test started; both
// hold one character per byte, as read.
struct TestSerialPortDataReceived {
    QString chunk;
    QString allData;
    bool operator==(const TestSerialPortDataReceived &) const = default;
};
struct TestSerialPortError {
    Failure failure;
    bool operator==(const TestSerialPortError &) const = default;
};
struct TestSerialPortClosed {
    bool operator==(const TestSerialPortClosed &) const = default;
};

using TestSerialPortState = std::variant<TestSerialPortInitial, TestSerialPortConnecting, TestSerialPortConnected,
                                         TestSerialPortDataReceived, TestSerialPortError, TestSerialPortClosed>;
