#pragma once

#include "scale_script.h"

#include <QString>
#include <QStringList>

// tarvelo-scale-sim [--listen HOST:PORT] [--serial PORTNAME] [--mode scripted|constant]
//                   [--weight KG] [--rate FRAMES_PER_SECOND] [--split N] [--garbage-every N]
//                   [--drop-after N] [--drop-mid-frame N] [--stall-mid-frame N] [--runaway-after N]
//                   [--runaway-bytes N] [--count N] [--line-end crlf|none] [--frames "FRAME[*N];FRAME[*N];..."]
struct ScaleSimOptions {
    QString listenHost = QStringLiteral("127.0.0.1");
    quint16 listenPort = 4001;
    QString serialPort;
    ScaleScript::Mode mode = ScaleScript::Mode::Scripted;
    double weightKg = 250.0;
    double rate = 10.0;
    int split = 1;
    int garbageEvery = 0;
    int dropAfter = 0;
    // After this many whole frames a client gets the first half of the next one, then the end of
    // its connection.
    int dropMidFrame = 0;
    // After this many whole frames a client gets the first half of the next one, then nothing more,
    // its connection kept open: an indicator that stopped in the middle of a frame.
    int stallMidFrame = 0;
    // False: frames go out without their CR LF, as from an indicator that ends no frame (they are
    // told apart by the silence between them).
    bool lineEnds = true;
    // After this many frames, one run of digits with no line end goes out, as from a runaway
    // indicator, then frames go on.
    int runawayAfter = 0;
    int runawayBytes = 10 * 1024 * 1024;
    long long count = 0;
    // A scripted sequence of frames (mode Sequence): each sent as written, followed by CR LF, a
    // "*N" after a frame repeating it N times; the last frame then goes on.
    QList<QByteArray> frames;
    static constexpr long long maxSequenceFrames = 1000000;
    QString error;

    static ScaleSimOptions parse(const QStringList &arguments);
    static QString usage();
};
