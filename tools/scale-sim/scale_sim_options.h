#pragma once

#include "scale_script.h"

#include <QString>
#include <QStringList>

// tarvelo-scale-sim [--listen HOST:PORT] [--serial PORTNAME] [--mode scripted|constant]
//                   [--weight KG] [--rate FRAMES_PER_SECOND] [--split N] [--garbage-every N]
//                   [--drop-after N] [--count N]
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
    long long count = 0;
    QString error;

    static ScaleSimOptions parse(const QStringList &arguments);
    static QString usage();
};
