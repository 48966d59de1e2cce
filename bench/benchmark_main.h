#pragma once

#include "core/utils/local_time_zone.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

#include <functional>

// The main of the benchmark programs: the time zone pinned as the launcher does (so the figures
// are the application's), the Qt application of the kind they need, then every registered
// benchmark. Those that paint run offscreen unless QT_QPA_PLATFORM names another platform: no
// display is needed.
enum class BenchmarkDisplay { asGiven, offscreenByDefault };

template<typename Application>
int runBenchmarksIn(int argc, char **argv, BenchmarkDisplay display = BenchmarkDisplay::asGiven,
                    const std::function<void(Application &)> &prepare = {})
{
    LocalTimeZone::pinSystemZone();
    if (display == BenchmarkDisplay::offscreenByDefault && qgetenv("QT_QPA_PLATFORM").isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application application(argc, argv);
    if (prepare) {
        prepare(application);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
