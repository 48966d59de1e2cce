/*
 * Plays the script's frames to TCP clients and to an optional serial port. The frame timer takes a
 * frame from the script and cuts it into pieces on one queue, which the piece timer then empties
 * in order. A new client waits in _joining until a frame starts, then moves to _framesSent, whose
 * counters decide when it is dropped or stalled. Nothing is sent until start() has succeeded.
 */
#include "scale_simulator.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <libserialport.h>

#include <cmath>

// _script is built from _options, not from the moved-from parameter, which relies on _options
// being declared first in the class.
ScaleSimulator::ScaleSimulator(ScaleSimOptions options, QObject *parent)
    : QObject(parent), _options(std::move(options)),
      _script(_options.mode == ScaleScript::Mode::Sequence ? ScaleScript(_options.frames) : ScaleScript(_options.mode, _options.weightKg))
{
    _frameTimer.setTimerType(Qt::PreciseTimer);
    // 10 frames a second gives 100 ms. A rate of 10000 would round to 0, which would fire on every
    // turn of the event loop, so 1 ms is the floor.
    _frameTimer.setInterval(std::max(1, static_cast<int>(std::lround(1000.0 / _options.rate))));
    connect(&_frameTimer, &QTimer::timeout, this, &ScaleSimulator::sendNextFrame);
    _pieceTimer.setSingleShot(true);
    _pieceTimer.setTimerType(Qt::PreciseTimer);
    connect(&_pieceTimer, &QTimer::timeout, this, &ScaleSimulator::sendNextPiece);
}

ScaleSimulator::~ScaleSimulator()
{
    if (_serial) {
        sp_close(_serial);
        sp_free_port(_serial);
    }
}

QString ScaleSimulator::start()
{
    _server = new QTcpServer(this);
    if (!_server->listen(QHostAddress(_options.listenHost), _options.listenPort)) {
        return QStringLiteral("impossible d'ecouter sur %1:%2: %3").arg(_options.listenHost).arg(_options.listenPort).arg(_server->errorString());
    }
    connect(_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, hence the loop.
        while (QTcpSocket *client = _server->nextPendingConnection()) {
            // Turns off the joining of small writes, which would undo --split.
            client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            _joining.append(client);
            // Both containers hold bare pointers, so the client must leave them before it is
            // deleted.
            connect(client, &QTcpSocket::disconnected, this, [this, client] {
                _framesSent.remove(client);
                _joining.removeAll(client);
                client->deleteLater();
            });
        }
    });
    if (!_options.serialPort.isEmpty()) {
        const QString error = openSerialPort();
        if (!error.isEmpty()) {
            return error;
        }
    }
    _frameTimer.start();
    return {};
}

quint16 ScaleSimulator::listeningPort() const
{
    // Gives the real port when port 0 was asked for.
    return _server ? _server->serverPort() : 0;
}

QString ScaleSimulator::openSerialPort()
{
    const QByteArray name = _options.serialPort.toLocal8Bit();
    sp_port *port = nullptr;
    const bool opened = sp_get_port_by_name(name.constData(), &port) == SP_OK && sp_open(port, SP_MODE_WRITE) == SP_OK;
    const bool configured = opened && sp_set_baudrate(port, 9600) == SP_OK && sp_set_bits(port, 8) == SP_OK
                            && sp_set_stopbits(port, 1) == SP_OK && sp_set_parity(port, SP_PARITY_NONE) == SP_OK;
    if (configured) {
        _serial = port;
        return {};
    }
    // Read before the port is closed, since closing could replace the error it describes.
    char *message = sp_last_error_message();
    const QString reason = QString::fromLocal8Bit(message);
    sp_free_error_message(message);
    if (opened) {
        sp_close(port);
    }
    sp_free_port(port);
    const QString failure = opened ? QStringLiteral("impossible de configurer le port %1: %2")
                                   : QStringLiteral("impossible d'ouvrir le port %1: %2");
    return failure.arg(_options.serialPort, reason);
}

void ScaleSimulator::sendNextFrame()
{
    // A scripted sequence waits for someone to play it to, so its first frame is the first read.
    const bool nobodyListens = _framesSent.isEmpty() && _joining.isEmpty() && !_serial;
    if (_options.mode == ScaleScript::Mode::Sequence && _framesDone == 0 && nobodyListens) {
        return;
    }
    const long long frameNumber = ++_framesDone;
    // Garbage starts a frame but ends none: waiting clients are admitted to see it, yet it does
    // not count towards the per-client limits.
    if (_options.garbageEvery > 0 && frameNumber % _options.garbageEvery == 0) {
        _pieces.append(Piece{garbageLine, true, false});
    }
    sendPieces(withLineEnd(_script.nextFrame()));
    if (frameNumber == _options.runawayAfter) {
        _pieces.append(Piece{QByteArray(_options.runawayBytes, '9'), true, false});
    }
    if (_options.count > 0 && frameNumber >= _options.count) {
        _frameTimer.stop();
        _finishing = true;
        // If pieces are still queued, sendNextPiece calls finish() after the last one instead, so
        // a split frame is not cut short.
        if (_pieces.isEmpty()) {
            finish();
        }
    }
}

// A frame cut into --split pieces goes out as that many writes a few milliseconds apart, so the
// reader sees them as separate reads. Pieces leave strictly in order, even when the timers lag.
void ScaleSimulator::sendPieces(const QByteArray &frame)
{
    cutClientsMidFrame(frame);
    const int pieces = std::clamp(_options.split, 1, static_cast<int>(frame.size()));
    // Rounded up, so there may be fewer pieces than asked: 18 bytes with --split 8 give a length
    // of 3 and 6 pieces.
    const qsizetype pieceLength = (frame.size() + pieces - 1) / pieces;
    for (qsizetype offset = 0; offset < frame.size(); offset += pieceLength) {
        _pieces.append(Piece{frame.mid(offset, pieceLength), offset == 0, offset + pieceLength >= frame.size()});
    }
    // A running timer means earlier pieces are still waiting; it will reach these in turn.
    if (!_pieceTimer.isActive()) {
        sendNextPiece();
    }
}

void ScaleSimulator::sendNextPiece()
{
    if (_pieces.isEmpty()) {
        return;
    }
    const Piece piece = _pieces.takeFirst();
    if (piece.startsFrame) {
        admitJoiningClients();
    }
    write(piece.bytes);
    if (piece.endsFrame) {
        countFrameForClients();
    }
    if (!_pieces.isEmpty()) {
        // The gap shrinks at high rates so that a frame's pieces fit in its interval: with --split
        // 4, a 10 ms interval gives 2 ms, a 100 ms one the full 5.
        _pieceTimer.start(_pieces.first().startsFrame ? 0 : std::min(pieceGapMs, _frameTimer.interval() / (_options.split + 1)));
    } else if (_finishing) {
        finish();
    }
}

// A client that connects in the middle of a split frame starts with the next whole one.
void ScaleSimulator::admitJoiningClients()
{
    for (QTcpSocket *client : std::as_const(_joining)) {
        _framesSent.insert(client, 0);
    }
    _joining.clear();
}

void ScaleSimulator::write(const QByteArray &bytes)
{
    // A write can end a connection and run its disconnected handler, which changes _framesSent.
    // The loop therefore goes over a copy and checks membership again before each use.
    for (QTcpSocket *client : clientsSnapshot()) {
        if (isClient(client)) {
            client->write(bytes);
            client->flush();
        }
    }
    if (_serial) {
        // Does not wait for the port: bytes that its buffer cannot take are not sent again.
        sp_nonblocking_write(_serial, bytes.constData(), static_cast<size_t>(bytes.size()));
    }
}

void ScaleSimulator::countFrameForClients()
{
    // Collected first, because abort() triggers the disconnected handler, which would change the
    // hash during the iteration.
    QList<QTcpSocket *> dropped;
    for (auto it = _framesSent.begin(); it != _framesSent.end(); ++it) {
        ++it.value();
        if (_options.dropAfter > 0 && it.value() >= _options.dropAfter) {
            dropped << it.key();
        }
    }
    for (QTcpSocket *client : dropped) {
        _framesSent.remove(client);
        client->abort();
        client->deleteLater();
    }
}

QByteArray ScaleSimulator::withLineEnd(QByteArray frame) const
{
    // The script ends its frames with CR LF, so --line-end none is met by stripping them here.
    if (!_options.lineEnds) {
        while (frame.endsWith('\n') || frame.endsWith('\r')) {
            frame.chop(1);
        }
    }
    return frame;
}

void ScaleSimulator::cutClientsMidFrame(const QByteArray &frame)
{
    // A limit of 0 means the option is off.
    const auto reached = [this](QTcpSocket *client, int frames) { return frames > 0 && _framesSent.value(client) >= frames; };
    for (QTcpSocket *client : clientsSnapshot()) {
        const bool drop = reached(client, _options.dropMidFrame);
        if (!isClient(client) || !(drop || reached(client, _options.stallMidFrame))) {
            continue;
        }
        // Once out of the hash the client gets no more frames. A stalled one is then in neither
        // container, so finish() leaves it open too. When both limits are reached, the drop wins.
        _framesSent.remove(client);
        client->write(frame.left(frame.size() / 2));
        client->flush();
        // What was written still goes out before the end of the connection; a stalled client
        // keeps its connection, and gets nothing more.
        if (drop) {
            client->disconnectFromHost();
        }
    }
}

void ScaleSimulator::finish()
{
    // disconnectFromHost() lets bytes already written go out first, unlike the abort() used for
    // --drop-after.
    for (QTcpSocket *client : clientsSnapshot()) {
        if (isClient(client)) {
            client->disconnectFromHost();
        }
    }
    Q_EMIT finished();
}
