#pragma once

#include "features/weight/data/serial_line_settings.h"

struct sp_port;

// Applies baud rate, data bits, stop bits and parity, in that order, to an open port; only these
// four are set. Raises ScaleTransportException when the port refuses them.
class SerialPortConfiguration {
public:
    static void apply(sp_port *port, const SerialLineSettings &line);
};
