// From the indicator's write to WeightReceived on the main thread, through the reader's worker,
// the framing and the live weight holder; the reference is the same frames read by a bare
// socket on the main thread. Then a minute at 100 frames per second: one reading per frame and
// the process's memory over the run.
#include "features/client_display/data/client_display_service.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "latency_bench_support.h"
#include "paced_frame_sender.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using Clock = PacedFrameSender::Clock;
using LatencyBench::reportLatencies;
using LatencyBench::runUntil;

double microsecondsSince(Clock::time_point sent)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - sent).count();
}

constexpr int latencyFrames = 10000;

void BM_BareSocketReference(benchmark::State &state)
{
    for (auto _ : state) {
        PacedFrameSender sender(latencyFrames);
        sender.startLockstep();
        std::vector<double> latencies;
        QTcpSocket socket;
        QByteArray pending;
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] {
            pending += socket.readAll();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const int index = int(latencies.size());
                latencies.push_back(microsecondsSince(sender.sentAt(index)));
                pending.remove(0, end + 1);
                sender.allow(index + 1);
            }
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(sender.port()));
        runUntil([&] { return int(latencies.size()) == latencyFrames; }, 600000);
        sender.allow(latencyFrames + 1);
        reportLatencies(state, latencies);
    }
}

void BM_FrameToWeightReceived(benchmark::State &state)
{
    for (auto _ : state) {
        PacedFrameSender sender(latencyFrames);
        sender.startLockstep();
        auto service = std::make_shared<WeightStreamService>();
        WeightCubit cubit(service, std::make_shared<ClientDisplayService>(nullptr));
        std::vector<double> latencies;
        int wrongReadings = 0;
        QObject::connect(&cubit, &CubitBase::stateChanged, &cubit, [&] {
            const auto *received = cubit.as<WeightReceived>();
            if (!received) {
                return;
            }
            const int index = int(latencies.size());
            latencies.push_back(microsecondsSince(sender.sentAt(index)));
            wrongReadings += received->weight.weight != double(index);
            sender.allow(index + 1);
        });
        QCoro::waitFor(cubit.startListening(LatencyBench::networkScale(sender.port(), QStringLiteral("repeater"))));
        runUntil([&] { return int(latencies.size()) == latencyFrames; }, 600000);
        sender.allow(latencyFrames + 1);
        state.counters["wrong_readings"] = wrongReadings;
        reportLatencies(state, latencies);
        QCoro::waitFor(service->stop());
    }
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

void BM_HundredFramesPerSecondForAMinute(benchmark::State &state)
{
    constexpr int frames = 6000;
    for (auto _ : state) {
        PacedFrameSender sender(frames);
        sender.startPaced(std::chrono::milliseconds(10));
        auto service = std::make_shared<WeightStreamService>();
        WeightCubit cubit(service, std::make_shared<ClientDisplayService>(nullptr));
        int readings = 0;
        int outOfOrder = 0;
        long rssAfterTenSeconds = 0;
        QObject::connect(&cubit, &CubitBase::stateChanged, &cubit, [&] {
            if (const auto *received = cubit.as<WeightReceived>()) {
                outOfOrder += received->weight.weight != double(readings);
                ++readings;
                if (readings == 1000) {
                    rssAfterTenSeconds = residentKilobytes();
                }
            }
        });
        QCoro::waitFor(cubit.startListening(LatencyBench::networkScale(sender.port(), QStringLiteral("repeater"))));
        runUntil([&] { return readings >= frames; }, 120000);
        // A frame more than expected would show up here.
        runUntil([] { return false; }, 200);
        sender.allow(frames + 1);
        state.counters["frames_sent"] = frames;
        state.counters["readings"] = readings;
        state.counters["out_of_order"] = outOfOrder;
        state.counters["rss_kb_at_10s"] = double(rssAfterTenSeconds);
        state.counters["rss_kb_at_60s"] = double(residentKilobytes());
        QCoro::waitFor(service->stop());
    }
}

} // namespace

BENCHMARK(BM_BareSocketReference)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameToWeightReceived)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HundredFramesPerSecondForAMinute)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
