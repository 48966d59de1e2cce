#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <QByteArray>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A network indicator the test drives by hand: a real TCP server on 127.0.0.1 that writes what
// the test tells it to the reader that connects.
class IndicatorServer {
public:
    IndicatorServer();
    QString portName() const;
    // Waits for the reader's connection.
    bool waitForClient();
    void send(const QByteArray &bytes);
    void dropClient();
    QByteArray received() const { return _received; }
    bool hasClient() const { return _client && _client->state() == QAbstractSocket::ConnectedState; }

private:
    QTcpServer _server;
    QPointer<QTcpSocket> _client;
    QByteArray _received;
};

// The tarvelo-scale-sim program, started with options; stopped with SIGTERM.
class ScaleSimProcess {
public:
    ~ScaleSimProcess();
    // Starts it on a free port and returns its tcp:// name, or an empty text.
    QString start(const QStringList &options);
    int stopAndWait();

private:
    QProcess _process;
};

SerialPortSettingsEntity activeSettings(const QString &portName, const QString &outputType = QStringLiteral("screen"),
                                        const QString &outputPortName = {});
