#include "scale_test_support.h"

#include <QSignalSpy>
#include <QTest>

IndicatorServer::IndicatorServer()
{
    _server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
        _client = _server.nextPendingConnection();
        QObject::connect(_client, &QTcpSocket::readyRead, &_server, [this] {
            if (_client) {
                _received += _client->readAll();
            }
        });
    });
}

QString IndicatorServer::portName() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(_server.serverPort());
}

bool IndicatorServer::waitForClient()
{
    return QTest::qWaitFor([this] { return hasClient(); }, 20000);
}

void IndicatorServer::send(const QByteArray &bytes)
{
    _client->write(bytes);
    _client->flush();
}

void IndicatorServer::dropClient()
{
    _client->abort();
}

ScaleSimProcess::~ScaleSimProcess()
{
    stopAndWait();
}

QString ScaleSimProcess::start(const QStringList &options)
{
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    _process.start(QStringLiteral(TARVELO_SCALE_SIM), QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} + options);
    if (!QTest::qWaitFor([this] { return _process.canReadLine() || _process.state() == QProcess::NotRunning; }, 20000)) {
        return {};
    }
    const QString line = QString::fromLatin1(_process.readLine()).trimmed();
    const QString prefix = QStringLiteral("listening on ");
    return line.startsWith(prefix) ? QStringLiteral("tcp://") + line.mid(prefix.size()) : QString();
}

int ScaleSimProcess::stopAndWait()
{
    if (_process.state() != QProcess::NotRunning) {
        _process.terminate();
        _process.waitForFinished(20000);
    }
    return _process.exitCode();
}

SerialPortSettingsEntity activeSettings(const QString &portName, const QString &outputType, const QString &outputPortName)
{
    SerialPortSettingsEntity settings;
    settings.portName = portName;
    settings.isActive = true;
    settings.outputType = outputType;
    settings.outputPortName = outputPortName;
    return settings;
}
