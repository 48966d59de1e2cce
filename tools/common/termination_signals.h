#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a shutdown or a session's end, "kill", Ctrl+C, a closed
// terminal) into a Qt signal delivered by the event loop: the handler only writes a byte to a
// pipe (the self-pipe trick), and the event loop reads it outside the handler. One per process.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);

Q_SIGNALS:
    void requested();

private:
    QSocketNotifier *_notifier = nullptr;
};
