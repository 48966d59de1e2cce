/*
 * Reads the command line as pairs of name and value into one ScaleSimOptions, starting from its
 * defaults. parse() hands each pair to readOption(), which delegates the address and the frame
 * list to their own readers. The first pair refused ends the reading and leaves a message in
 * error, which the caller must test before using the rest.
 */
#include "scale_sim_options.h"

#include <cmath>

namespace {

// Refuses zero, negative and non-numeric text, and leaves value untouched then, so readFrames
// keeps its own default of 1.
bool readPositiveInteger(const QString &text, long long &value)
{
    bool ok = false;
    const long long parsed = text.toLongLong(&ok);
    if (!ok || parsed < 1) {
        return false;
    }
    value = parsed;
    return true;
}

bool readListen(const QString &text, ScaleSimOptions &options)
{
    // Splits at the last colon, so a host may itself contain colons. With no colon or nothing
    // before it, colon is -1 or 0 and the text is refused. Port 0 is accepted and lets the system
    // choose a free one.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (colon <= 0 || !ok || port > 65535) {
        return false;
    }
    options.listenHost = text.left(colon);
    options.listenPort = static_cast<quint16>(port);
    return true;
}

// "US,GS,+0010.00kg*3;ST,GS,+0012.00kg": frames separated by semicolons, each repeated by "*N".
bool readFrames(const QString &text, ScaleSimOptions &options)
{
    QList<QByteArray> frames;
    for (const QString &item : text.split(QLatin1Char(';'))) {
        QString frame = item;
        long long repeat = 1;
        // Only the text after the last star is the repeat: "US,GS,+0010.00kg*3" gives that frame
        // three times. A star followed by anything but a positive integer refuses the whole
        // option.
        const qsizetype star = item.lastIndexOf(QLatin1Char('*'));
        if (star >= 0) {
            if (!readPositiveInteger(item.mid(star + 1), repeat)) {
                return false;
            }
            frame = item.left(star);
        }
        // The limit counts repeated frames, not items. An empty item, such as the one after a
        // trailing semicolon, is refused too.
        if (frame.isEmpty() || frames.size() + repeat > ScaleSimOptions::maxSequenceFrames) {
            return false;
        }
        for (long long i = 0; i < repeat; ++i) {
            frames.append(frame.toLatin1());
        }
    }
    // Stored once the whole list is accepted. This also sets the mode, so of --frames and --mode
    // the later one on the command line wins.
    options.frames = frames;
    options.mode = ScaleScript::Mode::Sequence;
    return true;
}

bool readOption(const QString &name, const QString &value, ScaleSimOptions &options)
{
    long long number = 0;
    bool ok = false;
    if (name == QStringLiteral("--listen")) {
        return readListen(value, options);
    }
    if (name == QStringLiteral("--serial")) {
        options.serialPort = value;
        return !value.isEmpty();
    }
    if (name == QStringLiteral("--mode")) {
        if (value == QStringLiteral("scripted") || value == QStringLiteral("constant")) {
            options.mode = value == QStringLiteral("scripted") ? ScaleScript::Mode::Scripted : ScaleScript::Mode::Constant;
            return true;
        }
        return false;
    }
    if (name == QStringLiteral("--line-end")) {
        options.lineEnds = value == QStringLiteral("crlf");
        return options.lineEnds || value == QStringLiteral("none");
    }
    if (name == QStringLiteral("--frames")) {
        return readFrames(value, options);
    }
    if (name == QStringLiteral("--weight")) {
        options.weightKg = value.toDouble(&ok);
        return ok && std::isfinite(options.weightKg);
    }
    if (name == QStringLiteral("--rate")) {
        options.rate = value.toDouble(&ok);
        return ok && options.rate > 0 && options.rate <= 10000;
    }
    // The options below all take a positive integer, so the number is read before the name is
    // looked at.
    if (!readPositiveInteger(value, number)) {
        return false;
    }
    if (name == QStringLiteral("--split")) {
        // Larger numbers are lowered to the cap instead of refused: --split 100 becomes 64. The
        // cap of 1 << 30 on the others keeps the cast to int in range.
        options.split = static_cast<int>(std::min<long long>(number, 64));
    } else if (name == QStringLiteral("--garbage-every")) {
        options.garbageEvery = static_cast<int>(std::min<long long>(number, 1 << 30));
    } else if (name == QStringLiteral("--drop-after")) {
        options.dropAfter = static_cast<int>(std::min<long long>(number, 1 << 30));
    } else if (name == QStringLiteral("--drop-mid-frame")) {
        options.dropMidFrame = static_cast<int>(std::min<long long>(number, 1 << 30));
    } else if (name == QStringLiteral("--stall-mid-frame")) {
        options.stallMidFrame = static_cast<int>(std::min<long long>(number, 1 << 30));
    } else if (name == QStringLiteral("--runaway-after")) {
        options.runawayAfter = static_cast<int>(std::min<long long>(number, 1 << 30));
    } else if (name == QStringLiteral("--runaway-bytes")) {
        options.runawayBytes = static_cast<int>(std::min<long long>(number, 1 << 30));
    } else if (name == QStringLiteral("--count")) {
        options.count = number;
    } else {
        return false;
    }
    return true;
}

} // namespace

ScaleSimOptions ScaleSimOptions::parse(const QStringList &arguments)
{
    ScaleSimOptions options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString name = arguments.at(i);
        // A name with no value after it is refused like an unknown one.
        if (i + 1 >= arguments.size() || !readOption(name, arguments.at(i + 1), options)) {
            options.error = QStringLiteral("option invalide: %1\n%2").arg(name, usage());
            return options;
        }
        ++i;
    }
    return options;
}

QString ScaleSimOptions::usage()
{
    return QStringLiteral("usage: tarvelo-scale-sim [--listen HOST:PORT] [--serial PORTNAME] [--mode scripted|constant]\n"
                          "                         [--weight KG] [--rate FRAMES_PER_SECOND] [--split N] [--garbage-every N]\n"
                          "                         [--drop-after N] [--drop-mid-frame N] [--stall-mid-frame N]\n"
                          "                         [--runaway-after N] [--runaway-bytes N] [--count N] [--line-end crlf|none]\n"
                          "                         [--frames \"FRAME[*N];FRAME[*N];...\"]");
}
