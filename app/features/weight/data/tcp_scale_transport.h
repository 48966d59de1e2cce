/*
 * Fits a TCP connection to the transport interface, so the worker can run the same sequence as for
 * a serial port. Steps that only a serial line needs are empty here.
 */
#pragma once

#include "features/serial_port_settings/domain/entities/network_port_address.h"
#include "features/weight/data/scale_transport.h"

#include <memory>

class QTcpSocket;

// A network indicator named tcp://host:port, read with the blocking socket calls of the worker.
class TcpScaleTransport : public IScaleTransport {
public:
    static constexpr int connectTimeoutMs = 3000;

    explicit TcpScaleTransport(QString portName);
    // Defined in the source file, where QTcpSocket is complete, as the unique_ptr needs to delete
    // it.
    ~TcpScaleTransport() override;

    void lookUp() override;
    bool open() override;
    void configure(const SerialLineSettings &) override {}
    void beginReading() override {}
    void waitForInput(int timeoutMs) override;
    int inputWaiting() override;
    std::optional<QByteArray> read(int count) override;
    void endReading() override {}
    QString lastErrorMessage() const override { return _lastError; }
    bool isLinkLost() const override { return _linkLost; }
    void close() override;

private:
    QString _portName;
    NetworkPortAddress _address;
    std::unique_ptr<QTcpSocket> _socket;
    QString _lastError;
    // Once set it stays set; WeightReaderWorker::run() creates a new transport for each run.
    bool _linkLost = false;
};
