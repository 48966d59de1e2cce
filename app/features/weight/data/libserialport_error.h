#pragma once

#include <QString>

#include <libserialport.h>

// Error texts of libserialport calls.
class LibSerialPortError {
public:
    // libserialport's last error message, or empty when the last error code is zero.
    static QString lastMessage();

    // Raises ScaleTransportException when result is negative: with libserialport's last error
    // message, or a description of the result code when the system gave no error.
    static void check(sp_return result);

    static QString describe(sp_return result);
};
