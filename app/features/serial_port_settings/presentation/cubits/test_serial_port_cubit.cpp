/*
 * Turns the reports of one test reading into published states. startTest drops the previous
 * listener, asks the service for a new reading and listens to it; stopTest and close cut the
 * listener before closing the connection.
 */
#include "features/serial_port_settings/presentation/cubits/test_serial_port_cubit.h"

TestSerialPortCubit::TestSerialPortCubit(std::shared_ptr<ISerialPortService> service)
    : Cubit(TestSerialPortInitial{}), _service(std::move(service))
{
}

void TestSerialPortCubit::startTest(const SerialPortSettingsEntity &settings)
{
    // Must come before testConnection, which closes the previous reading: its ended() would
    // otherwise publish Closed after Connecting.
    stopListening();
    emitState(TestSerialPortConnecting{});
    _received.clear();
    const QPointer<PortReading> reading = _service->testConnection(settings);
    if (reading) {
        listen(reading);
    }
}

void TestSerialPortCubit::listen(PortReading *reading)
{
    _listener = std::make_unique<QObject>();
    QObject *listener = _listener.get();
    // The listener is the context object of these connections, so Qt drops them all when it is
    // deleted.
    connect(reading, &PortReading::opened, listener, [this] { emitState(TestSerialPortConnected{}); });
    connect(reading, &PortReading::failed, listener, [this](const Failure &failure) { emitState(TestSerialPortError{failure}); });
    connect(reading, &PortReading::received, listener, [this](const QByteArray &bytes) {
        // One character per byte: the indicator's text is shown exactly as it came.
        const QString chunk = QString::fromLatin1(bytes);
        // The text builds up over the whole test: "12" then ".5" publishes the chunk ".5" with the
        // total "12.5".
        _received += chunk;
        emitState(TestSerialPortDataReceived{chunk, _received}, true);
    });
    connect(reading, &PortReading::readFailed, listener, [this](const QString &reason) {
        emitState(TestSerialPortError{SerialPortFailure(QStringLiteral("Erreur de lecture: ") + reason)});
    });
    // Reached when the service's time limit stops the reading or the other end goes away.
    connect(reading, &PortReading::ended, listener, [this] { emitState(TestSerialPortClosed{}); });
}

void TestSerialPortCubit::stopListening()
{
    _listener.reset();
}

void TestSerialPortCubit::stopTest()
{
    stopListening();
    _service->closeConnection();
    // Published here because the listener is already gone and cannot relay ended().
    emitState(TestSerialPortClosed{});
}

TestSerialPortCubit::~TestSerialPortCubit()
{
    // A virtual call made in the base destructor would no longer reach this class's close(), so it
    // is made here.
    close();
}

// Nothing is published on the way out: the holder's screen may already be going away.
void TestSerialPortCubit::close()
{
    // The destructor calls close() again; without this check, that second pass would close
    // whatever connection the service holds by then.
    if (!isClosed()) {
        stopListening();
        _service->closeConnection();
    }
    Cubit::close();
}
