#include "scale_test_support.h"

#include <QSignalSpy>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

IndicatorServer::IndicatorServer()
{
    _server.listen(QHostAddress::LocalHost, 0);
    // The newest connection replaces the previous one, so after a reconnection send and dropClient
    // act on the new client. _received is not emptied and goes on growing across connections.
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
        _client = _server.nextPendingConnection();
        QObject::connect(_client, &QTcpSocket::readyRead, &_server, [this] {
            // A QPointer becomes null when its socket is destroyed, hence the check.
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
    // hasClient asks for a connected socket, so after a drop this waits for the next connection
    // instead of accepting the old one.
    return QTest::qWaitFor([this] { return hasClient(); }, 20000);
}

bool IndicatorServer::connectsWithin(int timeoutMs)
{
    // hasClient comes first because the spy sees only connections announced after it was made.
    return hasClient() || QSignalSpy(&_server, &QTcpServer::newConnection).wait(timeoutMs);
}

// Call this only once a client has connected. The flush hands the bytes to the system without
// waiting for the event loop.
void IndicatorServer::send(const QByteArray &bytes)
{
    _client->write(bytes);
    _client->flush();
}

void IndicatorServer::dropClient()
{
    // Unlike disconnectFromHost, abort discards what is still waiting to be written.
    _client->abort();
}

void IndicatorServer::closeClient()
{
    _client->disconnectFromHost();
}

StalledRepeater::StalledRepeater()
{
    _server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
        _client = _server.nextPendingConnection();
        // With a one-byte buffer the socket stops taking bytes from the system at once.
        _client->setReadBufferSize(1);
        QObject::connect(_client, &QTcpSocket::disconnected, &_server, [this] { _ended = true; });
    });
}

QString StalledRepeater::portName() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(_server.serverPort());
}

QByteArray StalledRepeater::resumeAndReadToEnd()
{
    if (!_client) {
        return {};
    }
    // Zero lifts the limit on the buffer.
    _client->setReadBufferSize(0);
    QObject::connect(_client, &QTcpSocket::readyRead, &_server, [this] { _received += _client->readAll(); });
    // Bytes already in the buffer may raise no new readyRead, so they are read by hand once the
    // handler is connected.
    _received += _client->readAll();
    // The caller checks what came; an end that never comes shows there as bytes missing.
    (void)QTest::qWaitFor([this] { return _ended; }, 60000);
    // Picks up anything that came together with the end of the connection.
    _received += _client->readAll();
    return _received;
}

UnansweredListener::UnansweredListener()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    _listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    ::bind(_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(_listenFd, 0);
    // The address was bound with port 0, so only the system knows the port it chose; the filler
    // connection and portName both need it.
    socklen_t length = sizeof address;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr *>(&address), &length);
    _port = ntohs(address.sin_port);
    // The system completes this connection without an accept, and since nobody accepts it, it
    // holds its place in the queue until the destructor closes it.
    _fillerFd = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(_fillerFd, reinterpret_cast<sockaddr *>(&address), sizeof address);
}

UnansweredListener::~UnansweredListener()
{
    ::close(_fillerFd);
    ::close(_listenFd);
}

QString UnansweredListener::portName() const
{
    return QStringLiteral("tcp://127.0.0.1:%1").arg(_port);
}

ScaleSimProcess::~ScaleSimProcess()
{
    // This also runs when a failed ASSERT leaves a test early, so that no simulator outlives its
    // test.
    stopAndWait();
}

QString ScaleSimProcess::start(const QStringList &options)
{
    _process.setProcessChannelMode(QProcess::SeparateChannels);
    // The caller's options come after the default address, so a --listen among them can replace
    // it.
    _process.start(QStringLiteral(TARVELO_SCALE_SIM), QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} + options);
    // An early exit ends the wait too, so a refused option fails at once instead of after 20
    // seconds.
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

std::pair<int, QString> ScaleSimProcess::runToEnd(const QStringList &options)
{
    QProcess process;
    process.start(QStringLiteral(TARVELO_SCALE_SIM), options);
    process.waitForFinished(20000);
    // A crash is reported as -1, which cannot be mistaken for a status the program returned
    // itself.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromLocal8Bit(process.readAllStandardError())};
}

QStringList simOptions(std::initializer_list<const char *> words)
{
    QStringList options;
    for (const char *word : words) {
        options << QString::fromLatin1(word);
    }
    return options;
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
