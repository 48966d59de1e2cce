#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <QByteArray>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <initializer_list>
#include <memory>

// How long a test waits for the indicator, the simulator or a reconnection before it fails.
constexpr int generousMs = 30000;
// A stable gross reading of 12.50 kg, as an indicator sends it.
inline const QByteArray stableFrame("ST,GS,+0012.50kg\r\n");

// A network indicator the test drives by hand: a real TCP server on 127.0.0.1 that writes what
// the test tells it to the reader that connects.
class IndicatorServer {
public:
    IndicatorServer();
    QString portName() const;
    // Waits for the reader's connection.
    bool waitForClient();
    // True when a client connects within timeoutMs.
    bool connectsWithin(int timeoutMs);
    void send(const QByteArray &bytes);
    // Ends the connection with a reset.
    void dropClient();
    // Ends the connection in order, after what was sent.
    void closeClient();
    QByteArray received() const { return _received; }
    bool hasClient() const { return _client && _client->state() == QAbstractSocket::ConnectedState; }

private:
    QTcpServer _server;
    QPointer<QTcpSocket> _client;
    QByteArray _received;
};

// A repeater display that has stopped reading: it takes the connection, then reads nothing until
// resumed, so the sender's bytes pile up wherever the sender keeps them.
class StalledRepeater {
public:
    StalledRepeater();
    QString portName() const;
    bool hasClient() const { return _client != nullptr; }
    // Reads again, everything, until the sender ends the connection; returns what came.
    QByteArray resumeAndReadToEnd();

private:
    QTcpServer _server;
    QPointer<QTcpSocket> _client;
    QByteArray _received;
    bool _ended = false;
};

// A listening address whose connections never complete: its one-place queue is taken by a
// connection of its own, so later attempts stay pending until they give up.
class UnansweredListener {
public:
    UnansweredListener();
    ~UnansweredListener();
    QString portName() const;

private:
    int _listenFd = -1;
    int _fillerFd = -1;
    quint16 _port = 0;
};

// The tarvelo-scale-sim program, started with options; stopped with SIGTERM.
class ScaleSimProcess {
public:
    ~ScaleSimProcess();
    // Starts it on a free port and returns its tcp:// name, or an empty text.
    QString start(const QStringList &options);
    int stopAndWait();
    // Runs it to its end with these options (no --listen added); returns its exit status and
    // what it wrote on its error output.
    static std::pair<int, QString> runToEnd(const QStringList &options);

private:
    QProcess _process;
};

// The simulator's options written as plain words: simOptions({"--mode", "constant"}).
QStringList simOptions(std::initializer_list<const char *> words);

SerialPortSettingsEntity activeSettings(const QString &portName, const QString &outputType = QStringLiteral("screen"),
                                        const QString &outputPortName = {});
