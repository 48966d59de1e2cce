#pragma once

#include "core/state/cubit.h"
#include "features/serial_port_settings/domain/services/i_serial_port_service.h"
#include "features/serial_port_settings/presentation/cubits/test_serial_port_state.h"

#include <memory>

// The port test: opens the port through the service and publishes what arrives on it.
class TestSerialPortCubit : public Cubit<TestSerialPortState> {
    Q_OBJECT
public:
    explicit TestSerialPortCubit(std::shared_ptr<ISerialPortService> service);
    ~TestSerialPortCubit() override;

    void startTest(const SerialPortSettingsEntity &settings);
    void stopTest();
    // Stops the test (closing its port), then closes the holder.
    void close() override;

private:
    void listen(PortReading *reading);
    void stopListening();

    std::shared_ptr<ISerialPortService> _service;
    // The listener registration on the current test: deleting it cancels it.
    std::unique_ptr<QObject> _listener;
    QString _received;
};
