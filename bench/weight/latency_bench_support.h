#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Shared by the latency benchmarks.
namespace LatencyBench {

// The settings of an active network indicator on this machine with the given output type.
inline SerialPortSettingsEntity networkScale(int port, const QString &outputType)
{
    SerialPortSettingsEntity settings;
    settings.portName = QStringLiteral("tcp://127.0.0.1:%1").arg(port);
    settings.isActive = true;
    settings.outputType = outputType;
    return settings;
}

// Runs the event loop until `done` or the deadline.
inline void runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(1);
    loop.exec();
}

// Count, median, 99th percentile and maximum of the latencies, as counters named with `prefix`.
inline void reportLatencies(benchmark::State &state, std::vector<double> microseconds, const std::string &prefix = {})
{
    state.counters[prefix + "frames"] = double(microseconds.size());
    if (microseconds.empty()) {
        return;
    }
    std::sort(microseconds.begin(), microseconds.end());
    const auto at = [&](double quantile) { return microseconds[static_cast<size_t>(quantile * double(microseconds.size() - 1))]; };
    state.counters[prefix + "median_us"] = at(0.5);
    state.counters[prefix + "p99_us"] = at(0.99);
    state.counters[prefix + "max_us"] = microseconds.back();
}

} // namespace LatencyBench
