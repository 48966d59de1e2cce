#pragma once

#include "features/weight/data/scale_output.h"
#include "features/weight/data/scale_transport.h"

#include <QString>

#include <memory>

// Port names of the form tcp://host:port reach a network indicator (or a serial-to-Ethernet
// converter); every other name is a serial port opened through libserialport.
class ScaleTransportFactory {
public:
    static bool isNetworkName(const QString &portName);
    static std::unique_ptr<IScaleTransport> createInput(const QString &portName);
    static std::unique_ptr<IScaleOutput> createOutput(const QString &portName);
};
