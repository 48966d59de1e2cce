// tarvelo-generate-history <database file> <number of weighings>
#include "history_generator.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    bool isNumber = false;
    const int count = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt(&isNumber) : 0;
    if (!isNumber || count < 0) {
        std::fprintf(stderr, "usage: %s <database file> <number of weighings>\n", argv[0]);
        return 1;
    }
    try {
        HistoryGenerator::fill(QString::fromLocal8Bit(argv[1]), count);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 0;
}
