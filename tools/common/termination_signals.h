#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal delivered by the event loop: the handler only writes
// a byte to a pipe, and the event loop reads it outside the handler.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);

Q_SIGNALS:
    void requested();

private:
    QSocketNotifier *_notifier = nullptr;
};
