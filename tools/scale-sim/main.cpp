// tarvelo-scale-sim: a scale indicator for machines without one. It serves its frames to any
// number of TCP clients (and can write them to a serial port) until SIGTERM or SIGINT.
#include "scale_sim_options.h"
#include "scale_simulator.h"
#include "termination_signals.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const ScaleSimOptions options = ScaleSimOptions::parse(application.arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }
    ScaleSimulator simulator(options);
    const QString error = simulator.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TerminationSignals signals_;
    QObject::connect(&signals_, &TerminationSignals::requested, &application, &QCoreApplication::quit);
    // Gives the last bytes a moment to leave before the sockets close with the process.
    QObject::connect(&simulator, &ScaleSimulator::finished, &application, [] { QTimer::singleShot(100, qApp, &QCoreApplication::quit); });
    std::printf("listening on %s:%u\n", qPrintable(options.listenHost), static_cast<unsigned>(simulator.listeningPort()));
    std::fflush(stdout);
    return application.exec();
}
