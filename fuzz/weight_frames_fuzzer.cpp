// Feeds arbitrary indicator bytes, cut into arbitrary pieces, through the frame assembler and the
// reading parser, and checks what every frame and reading must satisfy.
#include "features/weight/data/weight_frame_assembler.h"
#include "features/weight/domain/weight_data.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>

namespace {

// A broken rule ends in abort, which libFuzzer records as a crash together with the input that
// caused it. Each input gets a fresh assembler, so no bytes carry over between runs; its frames go
// to the parser as they come out, and the flush is checked last.
void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void checkReading(const QByteArray &frame)
{
    const WeightData reading = WeightData::fromFrame(frame);
    // Latin-1 gives each byte its own character, so even bytes that are not text must come back
    // unchanged.
    require(reading.raw.toLatin1() == frame);
    require(!reading.weight || std::isfinite(*reading.weight));
    static const QStringList units{QStringLiteral("kg"), QStringLiteral("g"), QStringLiteral("lb"), QStringLiteral("oz")};
    require(units.contains(reading.unit));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte chooses how the rest is cut into reads.
    const size_t pieceLength = 1 + data[0] % 64;
    // A first byte of 130 gives pieces of 3 bytes, since 130 % 64 is 2; the added 1 keeps the loop
    // advancing.
    const QByteArray input(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    WeightFrameAssembler assembler;
    qsizetype framedBytes = 0;
    for (qsizetype offset = 0; offset < input.size(); offset += static_cast<qsizetype>(pieceLength)) {
        for (const WeightFrameAssembler::Event &event : assembler.push(input.mid(offset, static_cast<qsizetype>(pieceLength)))) {
            const QByteArray &frame = event.frame;
            if (event.overrun) {
                require(frame.isEmpty());
                continue;
            }
            require(!frame.isEmpty() && frame.size() <= WeightFrameAssembler::maxFrameLength + 2);
            require(!(frame.size() == 1 && (frame[0] == '\r' || frame[0] == '\n')));
            framedBytes += frame.size();
            checkReading(frame);
        }
    }
    const QByteArray rest = assembler.flush();
    require(rest.size() <= WeightFrameAssembler::maxFrameLength);
    // Less than the input is allowed, as an overrun brings no bytes, but more would mean bytes
    // handed out twice.
    require(framedBytes + rest.size() <= input.size());
    require(!assembler.hasPartialFrame());
    // The parser also gets the whole input uncut, line breaks included.
    checkReading(input);
    return 0;
}
