#pragma once

#include "features/serial_port_settings/domain/services/i_port_access.h"
#include "features/serial_port_settings/domain/services/i_serial_port_service.h"

#include <QObject>

#include <memory>

// Lists the ports and holds the one test connection, closed by the next test, by
// closeConnection() or when the time limit of the test that opened it has passed.
class SerialPortService : public QObject, public ISerialPortService {
    Q_OBJECT
public:
    static constexpr int defaultTestLimitMs = 10000;

    explicit SerialPortService(std::shared_ptr<IPortAccess> ports, int testLimitMs = defaultTestLimitMs);
    ~SerialPortService() override;

    QStringList getAvailablePorts() override;
    QPointer<PortReading> testConnection(const SerialPortSettingsEntity &settings) override;
    void closeConnection() override;

    bool hasConnection() const { return _reading != nullptr; }

private:
    std::shared_ptr<IPortAccess> _ports;
    const int _testLimitMs;
    std::unique_ptr<PortReading> _reading;
    quint64 _testsStarted = 0;
};
