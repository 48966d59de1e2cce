// The main of the Google Benchmark programs that need Qt's event loop and nothing painted.
#include "benchmark_main.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
