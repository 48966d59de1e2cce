#pragma once

#include <QString>

// The four line parameters a port is configured with; everything else stays as the port has it.
struct SerialLineSettings {
    int baudRate = 9600;
    int dataBits = 8;
    int stopBits = 1;
    int parityCode = 0;
};
