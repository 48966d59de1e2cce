#include "features/serial_port_settings/data/services/serial_port_service.h"

#include <QTimer>

SerialPortService::SerialPortService(std::shared_ptr<IPortAccess> ports, int testLimitMs)
    : _ports(std::move(ports)), _testLimitMs(testLimitMs)
{
}

SerialPortService::~SerialPortService()
{
    closeConnection();
}

QStringList SerialPortService::getAvailablePorts()
{
    return _ports->availablePortNames();
}

QPointer<PortReading> SerialPortService::testConnection(const SerialPortSettingsEntity &settings)
{
    closeConnection();
    _reading = _ports->startReading(settings);
    // The limit belongs to this test's connection: a test started again meanwhile keeps its own
    // full time.
    const quint64 test = ++_testsStarted;
    QTimer::singleShot(_testLimitMs, this, [this, test] {
        if (test == _testsStarted) {
            closeConnection();
        }
    });
    return _reading.get();
}

void SerialPortService::closeConnection()
{
    // Taken out first: whoever hears the reading end may start a new test at once.
    const std::unique_ptr<PortReading> reading = std::move(_reading);
    if (reading) {
        reading->stop();
    }
}
