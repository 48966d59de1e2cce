#include "features/weight/data/serial_scale_output.h"

#include "features/weight/data/libserialport_error.h"
#include "features/weight/data/scale_transport_exception.h"
#include "features/weight/data/serial_port_configuration.h"

#include <libserialport.h>

QCoro::Task<bool> SerialScaleOutput::open(SerialLineSettings line)
{
    co_return openNow(line);
}

bool SerialScaleOutput::openNow(const SerialLineSettings &line)
{
    try {
        LibSerialPortError::check(sp_get_port_by_name(_portName.toLocal8Bit().constData(), &_port));
        LibSerialPortError::check(sp_open(_port, SP_MODE_WRITE));
        _opened = true;
        SerialPortConfiguration::apply(_port, line);
        return true;
    } catch (const ScaleTransportException &) {
        close();
        return false;
    }
}

void SerialScaleOutput::write(const QByteArray &bytes)
{
    if (_opened) {
        sp_nonblocking_write(_port, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
}

void SerialScaleOutput::close()
{
    if (_opened) {
        sp_close(_port);
        _opened = false;
    }
    if (_port) {
        sp_free_port(_port);
        _port = nullptr;
    }
}
