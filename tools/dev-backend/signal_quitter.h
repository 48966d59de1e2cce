#pragma once

#include <QObject>

class QSocketNotifier;

// Quits the application's event loop on SIGTERM or SIGINT. The signal handler only writes a
// byte to a pipe; the event loop reads it and quits, outside the handler.
class SignalQuitter : public QObject {
    Q_OBJECT
public:
    explicit SignalQuitter(QObject *parent = nullptr);
    ~SignalQuitter() override;

private:
    QSocketNotifier *_notifier = nullptr;
};
