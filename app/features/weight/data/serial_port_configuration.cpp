/*
 * Collects the four line values in a libserialport configuration and hands them to the port in one
 * call, raising at the first step that fails.
 */
#include "features/weight/data/serial_port_configuration.h"

#include "features/weight/data/libserialport_error.h"

#include <libserialport.h>

#include <memory>

void SerialPortConfiguration::apply(sp_port *port, const SerialLineSettings &line)
{
    sp_port_config *raw = nullptr;
    LibSerialPortError::check(sp_new_config(&raw));
    // Owned from here on, so a later check that raises still frees it.
    const std::unique_ptr<sp_port_config, decltype(&sp_free_config)> config(raw, &sp_free_config);
    LibSerialPortError::check(sp_set_config_baudrate(config.get(), line.baudRate));
    LibSerialPortError::check(sp_set_config_bits(config.get(), line.dataBits));
    LibSerialPortError::check(sp_set_config_stopbits(config.get(), line.stopBits));
    LibSerialPortError::check(sp_set_config_parity(config.get(), static_cast<sp_parity>(line.parityCode)));
    // The port itself changes only here; a value refused above leaves it as it was.
    LibSerialPortError::check(sp_set_config(port, config.get()));
}
