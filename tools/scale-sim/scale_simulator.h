#pragma once

#include "scale_script.h"
#include "scale_sim_options.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpServer;
class QTcpSocket;
struct sp_port;

// Sends the script's frames at the chosen rate to every TCP client and to the serial port.
class ScaleSimulator : public QObject {
    Q_OBJECT
public:
    static constexpr int pieceGapMs = 5;
    static inline const QByteArray garbageLine = QByteArray("\x02#?~garbage\x7f\r\n");

    explicit ScaleSimulator(ScaleSimOptions options, QObject *parent = nullptr);
    ~ScaleSimulator() override;

    // Listens and opens the serial port; on failure returns the reason.
    QString start();
    quint16 listeningPort() const;

Q_SIGNALS:
    void finished();

private:
    void sendNextFrame();
    void sendPieces(const QByteArray &frame);
    void admitJoiningClients();
    void write(const QByteArray &bytes);
    void countFrameForClients();
    // Sends the first half of this frame to the connections that have had their --drop-mid-frame
    // frames, then ends them, and to those that have had their --stall-mid-frame frames, then
    // sends them nothing more.
    void cutClientsMidFrame(const QByteArray &frame);
    QByteArray withLineEnd(QByteArray frame) const;
    // The clients to write to now; writing may end one at once, so loops go over this copy.
    QList<QTcpSocket *> clientsSnapshot() const { return _framesSent.keys(); }
    bool isClient(QTcpSocket *client) const { return _framesSent.contains(client); }
    void sendNextPiece();
    void finish();
    QString openSerialPort();

    ScaleSimOptions _options;
    ScaleScript _script;
    QTcpServer *_server = nullptr;
    QHash<QTcpSocket *, int> _framesSent;
    QList<QTcpSocket *> _joining;
    sp_port *_serial = nullptr;
    struct Piece {
        QByteArray bytes;
        bool startsFrame;
        bool endsFrame;
    };
    QList<Piece> _pieces;
    QTimer _pieceTimer;
    bool _finishing = false;
    QTimer _frameTimer;
    long long _framesDone = 0;
};
