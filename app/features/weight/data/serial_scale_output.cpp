/*
 * Drives the repeater's serial port and turns a failed lookup, opening or configuration into a
 * plain false, with the port released.
 */
#include "features/weight/data/serial_scale_output.h"

#include "features/weight/data/libserialport_error.h"
#include "features/weight/data/scale_transport_exception.h"
#include "features/weight/data/serial_port_configuration.h"

#include <libserialport.h>

QCoro::Task<bool> SerialScaleOutput::open(SerialLineSettings line)
{
    // Nothing is awaited here: the port is opened before the caller gets its task back.
    co_return openNow(line);
}

bool SerialScaleOutput::openNow(const SerialLineSettings &line)
{
    try {
        _port.lookUp(_portName);
        LibSerialPortError::check(_port.open(SP_MODE_WRITE));
        SerialPortConfiguration::apply(_port.get(), line);
        return true;
    } catch (const ScaleTransportException &) {
        close();
        return false;
    }
}

void SerialScaleOutput::write(const QByteArray &bytes)
{
    if (_port.isOpen()) {
        // The result is ignored on purpose of the interface: bytes the driver cannot buffer are
        // lost.
        sp_nonblocking_write(_port.get(), bytes.constData(), static_cast<size_t>(bytes.size()));
    }
}

void SerialScaleOutput::close()
{
    _port.release();
}
