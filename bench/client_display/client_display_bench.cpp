// What the producer sees: from the indicator's write of a frame to the client display window (a
// real second tarvelo process) having painted the frame's digits, over 2,000 frames at 10 frames
// per second. The reference is the same frames' WeightReceived state on the main thread, the
// latency weight-bench measures. The second window notes its paints on the steady clock, which
// both processes share (ProcessSecondWindowFacility::windowPaints).
#include "core/platform/process_second_window_facility.h"
#include "features/client_display/data/client_display_service.h"
#include "features/client_display/presentation/client_display_screen.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "latency_bench_support.h"
#include "paced_frame_sender.h"

#include <QCoreApplication>
#include <QFile>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

using Clock = PacedFrameSender::Clock;
using LatencyBench::reportLatencies;
using LatencyBench::runUntil;

int measuredFrames = 2000;

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// The processor time used so far by this process's children (the second window), from /proc.
double childrenCpuMicroseconds()
{
    QFile children(QStringLiteral("/proc/self/task/%1/children").arg(QCoreApplication::applicationPid()));
    if (!children.open(QIODevice::ReadOnly)) {
        return 0;
    }
    double ticks = 0;
    for (const QByteArray &pid : children.readAll().simplified().split(' ')) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
        if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray line = stat.readAll();
        // The fields after the command name, which ends with the last ')': utime and stime are 14th and 15th.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        ticks += fields.value(11).toDouble() + fields.value(12).toDouble();
    }
    return ticks * 1e6 / double(sysconf(_SC_CLK_TCK));
}

// Frame i carries i kg; frame 0 shows the digits the window starts with, so it paints nothing
// and is not measured.
void BM_FrameToSecondWindowPaint(benchmark::State &state)
{
    for (auto _ : state) {
        auto facility = std::make_shared<ProcessSecondWindowFacility>(QStringLiteral(TARVELO_LAUNCHER));
        auto display = std::make_shared<ClientDisplayService>(facility);
        if (!QCoro::waitFor(display->openWindow(QStringLiteral("Banc de mesure")))) {
            state.SkipWithError("the client display window did not open");
            return;
        }
        const qint64 windowId = *display->windowId();
        QCoro::waitFor(facility->windowPaints(windowId));

        const int frames = measuredFrames + 1;
        PacedFrameSender sender(frames);
        sender.startPaced(std::chrono::milliseconds(100));
        auto service = std::make_shared<WeightStreamService>();
        WeightCubit cubit(service, display);
        std::vector<double> mainThread;
        int readings = 0;
        QObject::connect(&cubit, &CubitBase::stateChanged, &cubit, [&] {
            if (cubit.is<WeightReceived>()) {
                if (readings > 0) {
                    mainThread.push_back(microseconds(Clock::now() - sender.sentAt(readings)));
                }
                ++readings;
            }
        });
        QCoro::waitFor(cubit.startListening(LatencyBench::networkScale(sender.port(), QStringLiteral("screen"))));
        const double secondWindowCpuBefore = childrenCpuMicroseconds();
        runUntil([&] { return readings >= frames; }, frames * 100 + 60000);
        // The last frame's paint.
        runUntil([] { return false; }, 500);
        sender.allow(frames + 1);

        QHash<QString, int> frameOfDigits;
        for (int i = 1; i < frames; ++i) {
            frameOfDigits.insert(ClientDisplayScreen::formatWeight(QJsonValue(QString::number(i))), i);
        }
        std::vector<double> painted;
        const QJsonArray paints = QJsonDocument::fromJson(QCoro::waitFor(facility->windowPaints(windowId)).toUtf8()).array();
        for (const QJsonValue &paint : paints) {
            const QJsonObject entry = paint.toObject();
            const int frame = frameOfDigits.value(entry.value(QStringLiteral("text")).toString(), -1);
            if (entry.value(QStringLiteral("name")).toString() != QStringLiteral("weightText") || frame < 0) {
                continue;
            }
            const Clock::time_point at{std::chrono::nanoseconds(entry.value(QStringLiteral("at")).toString().toLongLong())};
            painted.push_back(microseconds(at - sender.sentAt(frame)));
        }
        state.counters["readings"] = readings;
        state.counters["second_window_cpu_us_per_frame"] = (childrenCpuMicroseconds() - secondWindowCpuBefore) / double(frames);
        reportLatencies(state, mainThread, "main_thread_");
        reportLatencies(state, painted, "second_window_painted_");
        QCoro::waitFor(service->stop());
        QCoro::waitFor(display->closeWindow());
    }
}

} // namespace

BENCHMARK(BM_FrameToSecondWindowPaint)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// --frames=N measures N frames instead of 2,000 (a quick look).
int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--frames=", 9) == 0) {
            measuredFrames = std::max(1, std::atoi(argv[i] + 9));
        }
    }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
