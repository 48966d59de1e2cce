/*
 * Keeps lookup, opening and freeing in one object, so looking up a new name first gives back the
 * port held before.
 */
#include "features/weight/data/owned_serial_port.h"

#include "features/weight/data/libserialport_error.h"

void OwnedSerialPort::lookUp(const QString &portName)
{
    release();
    LibSerialPortError::check(sp_get_port_by_name(portName.toLocal8Bit().constData(), &_port));
}

sp_return OwnedSerialPort::open(sp_mode mode)
{
    const sp_return result = sp_open(_port, mode);
    _opened = result >= 0;
    return result;
}

void OwnedSerialPort::release()
{
    // sp_close needs the structure that sp_free_port destroys, so closing comes first.
    if (_opened) {
        sp_close(_port);
        _opened = false;
    }
    if (_port) {
        sp_free_port(_port);
        _port = nullptr;
    }
}
