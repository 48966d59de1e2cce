#pragma once

#include "core/errors/failure.h"

#include <QByteArray>
#include <QObject>

// One reading of a port, opened in the background. It reports, on the thread that made it:
// opened() or failed() first; then any number of received() pieces and at most one readFailed();
// and ended() once the reading has stopped (stop(), or the other end went away). failed() and
// ended() are final: nothing is reported after them.
class PortReading : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Closes the port before it returns, then reports ended() unless the reading had already come
    // to its end.
    virtual void stop() = 0;

protected:
    // The failures worded for the user: the port could not be found or opened (`reason` empty
    // when the system gave none), or it refused to be set up.
    void reportOpenFailure(const QString &reason);
    void reportSetUpFailure(const QString &reason);

Q_SIGNALS:
    void opened();
    // The port could not be opened or set up; the failure is worded for the user.
    void failed(const Failure &failure);
    void received(const QByteArray &bytes);
    // The system's own text, without a prefix.
    void readFailed(const QString &reason);
    void ended();
};
