#include "features/weight/data/worker_port_reading.h"

#include "core/utils/overloaded.h"
#include "features/weight/data/weight_reader_worker.h"

#include <QTimer>

WorkerPortReading::WorkerPortReading(const SerialPortSettingsEntity &settings, QObject *parent)
    : PortReading(parent), _worker(std::make_unique<WeightReaderWorker>(IsolateStartMessage::inputOf(settings)))
{
    connect(_worker.get(), &WeightReaderWorker::reported, this, &WorkerPortReading::handleReport, Qt::QueuedConnection);
    _worker->start();
    // QThread::start() says nothing when the system refuses a thread: it then neither runs nor has
    // finished. The failure is reported once the caller has had the chance to listen.
    if (!_worker->isRunning() && !_worker->isFinished()) {
        QTimer::singleShot(0, this, [this] {
            if (!_finished) {
                _finished = true;
                reportSetUpFailure(QStringLiteral("le systeme n'a pas pu creer le fil de lecture"));
            }
        });
    }
}

WorkerPortReading::~WorkerPortReading() = default;

void WorkerPortReading::stop()
{
    // The worker's destructor asks it to stop and waits: the port is closed when it returns.
    _worker.reset();
    finish();
}

void WorkerPortReading::handleReport(const IsolateMessage &message)
{
    if (_finished) {
        return;
    }
    std::visit(Overloaded{[](const IsolateCommandChannelMessage &) {},
                          [this](const IsolateStatusMessage &status) {
                              if (status.connected) {
                                  Q_EMIT opened();
                              } else {
                                  finish();
                              }
                          },
                          [this](const IsolateDataMessage &data) { Q_EMIT received(data.data); },
                          [this](const IsolateErrorMessage &error) { handleError(error); }},
               message);
}

void WorkerPortReading::handleError(const IsolateErrorMessage &error)
{
    switch (error.stage) {
    case IsolateErrorMessage::Stage::open:
        _finished = true;
        reportOpenFailure(error.reason);
        break;
    case IsolateErrorMessage::Stage::setUp:
        _finished = true;
        reportSetUpFailure(error.reason);
        break;
    case IsolateErrorMessage::Stage::read:
        Q_EMIT readFailed(error.reason);
        break;
    case IsolateErrorMessage::Stage::linkLost:
        // The other end has gone: the reading ends, which the worker reports next.
        break;
    }
}

void WorkerPortReading::finish()
{
    if (!_finished) {
        _finished = true;
        Q_EMIT ended();
    }
}
