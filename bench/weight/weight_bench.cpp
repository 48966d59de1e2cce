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

// The latencies of a bare QTcpSocket on this thread reading the frames: no framing, no worker,
// no cubit; what the application's reading can at best approach.
std::vector<double> bareSocketLatencies()
{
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
    return latencies;
}

struct ApplicationLatencies {
    std::vector<double> latencies;
    int wrongReadings = 0;
};

// The latencies of the application's reading: the reader's worker, the framing and the live
// weight holder, until WeightReceived is published on this thread.
ApplicationLatencies applicationLatencies()
{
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
    QCoro::waitFor(service->stop());
    return {latencies, wrongReadings};
}

void BM_BareSocketReference(benchmark::State &state)
{
    for (auto _ : state) {
        reportLatencies(state, bareSocketLatencies());
    }
}

void BM_FrameToWeightReceived(benchmark::State &state)
{
    for (auto _ : state) {
        ApplicationLatencies measured = applicationLatencies();
        state.counters["wrong_readings"] = measured.wrongReadings;
        reportLatencies(state, std::move(measured.latencies));
    }
}

double quantileOf(std::vector<double> values, double quantile)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[static_cast<size_t>(quantile * double(values.size() - 1))];
}

// Ten pairs, the reference then the application, each pair on the machine of its moment: the
// medians over the pairs of each side's median and 99th percentile, and of their ratios.
void BM_TenPairsReferenceThenApplication(benchmark::State &state)
{
    constexpr int pairs = 10;
    for (auto _ : state) {
        std::vector<double> referenceP50, referenceP99, applicationP50, applicationP99, ratioP50, ratioP99;
        int wrongReadings = 0;
        for (int pair = 0; pair < pairs; ++pair) {
            const std::vector<double> reference = bareSocketLatencies();
            const ApplicationLatencies application = applicationLatencies();
            wrongReadings += application.wrongReadings;
            referenceP50.push_back(quantileOf(reference, 0.5));
            referenceP99.push_back(quantileOf(reference, 0.99));
            applicationP50.push_back(quantileOf(application.latencies, 0.5));
            applicationP99.push_back(quantileOf(application.latencies, 0.99));
            ratioP50.push_back(applicationP50.back() / referenceP50.back());
            ratioP99.push_back(applicationP99.back() / referenceP99.back());
        }
        state.counters["reference_median_us"] = quantileOf(referenceP50, 0.5);
        state.counters["reference_p99_us"] = quantileOf(referenceP99, 0.5);
        state.counters["application_median_us"] = quantileOf(applicationP50, 0.5);
        state.counters["application_p99_us"] = quantileOf(applicationP99, 0.5);
        state.counters["ratio_of_medians"] = quantileOf(ratioP50, 0.5);
        state.counters["ratio_of_p99"] = quantileOf(ratioP99, 0.5);
        state.counters["ratio_of_p99_worst_pair"] = quantileOf(ratioP99, 1.0);
        state.counters["wrong_readings"] = wrongReadings;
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
BENCHMARK(BM_TenPairsReferenceThenApplication)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HundredFramesPerSecondForAMinute)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
