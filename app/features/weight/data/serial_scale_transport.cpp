/*
 * Reads the scale through an OwnedSerialPort and a libserialport event set. The calls build on
 * each other: lookUp() finds the port, open() opens it, and beginReading() needs it open to
 * register its events. Failures that do not raise leave their text in _lastError.
 */
#include "features/weight/data/serial_scale_transport.h"

#include "features/weight/data/libserialport_error.h"
#include "features/weight/data/serial_port_configuration.h"

#include <libserialport.h>

SerialScaleTransport::SerialScaleTransport(QString portName) : _portName(std::move(portName)) {}

SerialScaleTransport::~SerialScaleTransport()
{
    // The event set refers to the open port's handles, so it goes before the port.
    endReading();
    close();
}

void SerialScaleTransport::lookUp()
{
    _port.lookUp(_portName);
}

bool SerialScaleTransport::open()
{
    if (_port.open(SP_MODE_READ_WRITE) < 0) {
        _lastError = LibSerialPortError::lastMessage();
        return false;
    }
    return true;
}

void SerialScaleTransport::configure(const SerialLineSettings &line)
{
    SerialPortConfiguration::apply(_port.get(), line);
}

void SerialScaleTransport::beginReading()
{
    LibSerialPortError::check(sp_new_event_set(&_events));
    // If this raises, _events is already set and endReading() still frees it.
    LibSerialPortError::check(sp_add_port_events(_events, _port.get(), static_cast<sp_event>(SP_EVENT_RX_READY | SP_EVENT_ERROR)));
}

void SerialScaleTransport::waitForInput(int timeoutMs)
{
    // The result is not looked at, since inputWaiting() reports a failing port next. libserialport
    // takes a timeout of 0 as waiting without limit.
    sp_wait(_events, static_cast<unsigned int>(timeoutMs));
}

int SerialScaleTransport::inputWaiting()
{
    const int waiting = sp_input_waiting(_port.get());
    if (waiting < 0) {
        _lastError = LibSerialPortError::lastMessage();
        if (_lastError.isEmpty()) {
            // The system may give no error text, so the result code is described instead.
            _lastError = LibSerialPortError::describe(static_cast<sp_return>(waiting));
        }
    }
    return waiting;
}

std::optional<QByteArray> SerialScaleTransport::read(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    const int received = sp_nonblocking_read(_port.get(), bytes.data(), static_cast<size_t>(count));
    if (received < 0) {
        _lastError = LibSerialPortError::lastMessage();
        return std::nullopt;
    }
    // Fewer bytes than asked for may arrive: with count 20 and 12 received, the 8 uninitialized
    // bytes at the end are cut off.
    bytes.truncate(received);
    return bytes;
}

void SerialScaleTransport::endReading()
{
    if (_events) {
        sp_free_event_set(_events);
        _events = nullptr;
    }
}

void SerialScaleTransport::close()
{
    _port.release();
}

QStringList SerialScaleTransport::availablePortNames()
{
    QStringList names;
    sp_port **ports = nullptr;
    if (sp_list_ports(&ports) < 0) {
        return names;
    }
    // libserialport ends the array with a null pointer.
    for (sp_port **port = ports; *port; ++port) {
        names << QString::fromLocal8Bit(sp_get_port_name(*port));
    }
    sp_free_port_list(ports);
    return names;
}
