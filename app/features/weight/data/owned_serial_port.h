#pragma once

#include <QString>

#include <libserialport.h>

// A libserialport port looked up by name, opened at most once, closed and freed with the object.
class OwnedSerialPort {
public:
    OwnedSerialPort() = default;
    OwnedSerialPort(const OwnedSerialPort &) = delete;
    OwnedSerialPort &operator=(const OwnedSerialPort &) = delete;
    ~OwnedSerialPort() { release(); }

    // Raises ScaleTransportException when the name is unknown.
    void lookUp(const QString &portName);
    // The result of sp_open; negative on failure.
    sp_return open(sp_mode mode);
    void release();

    sp_port *get() const { return _port; }
    bool isOpen() const { return _opened; }

private:
    sp_port *_port = nullptr;
    bool _opened = false;
};
