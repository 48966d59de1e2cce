/*
 * Lists ports through the libserialport transport and hands the caller a new, separately owned
 * WorkerPortReading for each reading it starts.
 */
#include "features/weight/data/scale_port_access.h"

#include "features/weight/data/serial_scale_transport.h"
#include "features/weight/data/worker_port_reading.h"

QStringList ScalePortAccess::availablePortNames()
{
    return SerialScaleTransport::availablePortNames();
}

std::unique_ptr<PortReading> ScalePortAccess::startReading(const SerialPortSettingsEntity &settings)
{
    return std::make_unique<WorkerPortReading>(settings);
}
