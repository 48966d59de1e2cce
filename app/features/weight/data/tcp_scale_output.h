#pragma once

#include "features/weight/data/scale_output.h"

#include <QPointer>

class QTcpSocket;

// A repeater display reached over the network (tcp://host:port).
class TcpScaleOutput : public IScaleOutput {
public:
    static constexpr int connectTimeoutMs = 3000;

    explicit TcpScaleOutput(QString portName) : _portName(std::move(portName)) {}
    ~TcpScaleOutput() override { close(); }

    QCoro::Task<bool> open(SerialLineSettings line) override;
    void write(const QByteArray &bytes) override;
    void close() override;

private:
    QString _portName;
    QPointer<QTcpSocket> _socket;
};
