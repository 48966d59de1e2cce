/*
 * Runs the whole life of one input port on its own thread: create the transport, open, configure,
 * read, close. Each outcome leaves as a reported() signal, beginning with the command channel and
 * ending with a false status. _stage follows the steps so that an exception caught in run() can
 * say where it arose.
 */
#include "features/weight/data/weight_reader_worker.h"

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
#include "features/weight/data/scale_transport.h"
#include "features/weight/data/scale_transport_exception.h"
#include "features/weight/data/scale_transport_factory.h"

WeightReaderWorker::WeightReaderWorker(IsolateStartMessage start, QObject *parent)
    : QThread(parent), _start(std::move(start)), _channel(std::make_shared<IsolateCommandChannel>())
{
}

WeightReaderWorker::~WeightReaderWorker()
{
    // The thread must have ended before the QThread object goes. The loop sees the stop after at
    // most one wait of waitTimeoutMs, while a network connection attempt runs to its own timeout
    // first.
    _channel->send(IsolateCommandChannel::stopCommand);
    wait();
}

void WeightReaderWorker::run()
{
    Q_EMIT reported(IsolateCommandChannelMessage{_channel});
    // Created inside run() so that the transport lives and dies on the worker thread.
    const std::unique_ptr<IScaleTransport> transport = ScaleTransportFactory::createInput(_start.portName);
    try {
        openAndRead(*transport);
    } catch (const ScaleTransportException &error) {
        Q_EMIT reported(IsolateErrorMessage{QStringLiteral("Erreur: ") + error.message(), _stage, error.message()});
    }
    // Reached after success, failed opening and transport exceptions alike; both calls accept a
    // port that was never opened.
    transport->endReading();
    transport->close();
    // Sent after the port is closed, so whoever reacts by opening it again does not find it still
    // held here.
    Q_EMIT reported(IsolateStatusMessage{false});
}

void WeightReaderWorker::openAndRead(IScaleTransport &transport)
{
    _stage = IsolateErrorMessage::Stage::open;
    transport.lookUp();
    if (!transport.open()) {
        const QString reason = transport.lastErrorMessage();
        Q_EMIT reported(IsolateErrorMessage{QStringLiteral("Impossible d'ouvrir le port: ")
                                                + (reason.isEmpty() ? QStringLiteral("Erreur inconnue") : reason),
                                            _stage, reason});
        return;
    }
    _stage = IsolateErrorMessage::Stage::setUp;
    const SerialLineSettings line{_start.baudRate, _start.dataBits, _start.stopBits,
                                  SerialPortSettingsEntity::parityCode(_start.parity)};
    transport.configure(line);
    // Sent before reading starts, so it precedes the first data report.
    Q_EMIT reported(IsolateStatusMessage{true});
    transport.beginReading();
    _stage = IsolateErrorMessage::Stage::read;
    const bool readFailed = !readLoop(transport);
    // After a read error the port stays as it is until the service says stop, unless the other end
    // has gone (a network indicator that closed the connection): then the run ends here.
    if (readFailed && !transport.isLinkLost()) {
        // Waiting here delays the closing and the false status until the stop command arrives.
        _channel->waitForStop();
    }
}

bool WeightReaderWorker::readLoop(IScaleTransport &transport)
{
    while (!_channel->isStopRequested()) {
        transport.waitForInput(waitTimeoutMs);
        const int waiting = transport.inputWaiting();
        std::optional<QByteArray> piece;
        if (waiting > 0) {
            piece = transport.read(waiting);
        }
        // A wait that ends with nothing ready gives 0, which is no error: the loop goes round and
        // checks for a stop.
        if (waiting < 0 || (waiting > 0 && !piece)) {
            const QString reason = transport.lastErrorMessage();
            const auto stage = transport.isLinkLost() ? IsolateErrorMessage::Stage::linkLost : IsolateErrorMessage::Stage::read;
            Q_EMIT reported(IsolateErrorMessage{QStringLiteral("Erreur de lecture: ") + reason, stage, reason});
            return false;
        }
        if (piece && !piece->isEmpty()) {
            Q_EMIT reported(IsolateDataMessage{*piece});
        }
    }
    return true;
}
