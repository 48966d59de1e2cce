#pragma once

#include "features/weight/data/scale_output.h"

#include <QPointer>

#include <memory>

class QTcpSocket;

// A repeater display reached over the network (tcp://host:port). Like a serial port, it holds
// only so much that the display has not taken yet; what does not fit is dropped.
class TcpScaleOutput : public IScaleOutput {
public:
    static constexpr int connectTimeoutMs = 3000;
    static constexpr qint64 maxQueuedBytes = 64 * 1024;

    explicit TcpScaleOutput(QString portName) : _portName(std::move(portName)) {}
    ~TcpScaleOutput() override { close(); }

    QCoro::Task<bool> open(SerialLineSettings line) override;
    void write(const QByteArray &bytes) override;
    void close() override;

private:
    QString _portName;
    QPointer<QTcpSocket> _socket;
    // Lets open() see, after its wait, whether this output still exists.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};
