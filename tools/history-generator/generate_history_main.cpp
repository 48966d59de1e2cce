// tarvelo-generate-history <database file> <number of weighings> [--journal]
// --journal journals the weighings as a station's file does (verification then finds it intact).
#include "history_generator.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const bool journaled = argc == 4 && std::strcmp(argv[3], "--journal") == 0;
    bool isNumber = false;
    const int count = argc == 3 || journaled ? QString::fromLocal8Bit(argv[2]).toInt(&isNumber) : 0;
    if (!isNumber || count < 0) {
        std::fprintf(stderr, "usage: %s <database file> <number of weighings> [--journal]\n", argv[0]);
        return 1;
    }
    try {
        HistoryGenerator::fill(QString::fromLocal8Bit(argv[1]), count);
        if (journaled) {
            HistoryGenerator::journal(QString::fromLocal8Bit(argv[1]));
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 0;
}
