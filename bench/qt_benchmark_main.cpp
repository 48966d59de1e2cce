// The main of the Google Benchmark programs that need Qt's event loop: the time zone pinned as the
// launcher does (so the figures are the application's), then every registered benchmark.
#include "core/utils/local_time_zone.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    LocalTimeZone::pinSystemZone();
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
