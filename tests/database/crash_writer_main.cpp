// Inserts weighings into the database file given as argument, one after the other, forever, and
// writes "<id> <code>" on standard output after each insert has returned. The crash test kills it.
#include "core/database/app_database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

QCoro::Task<> writeForever(AppDatabase &database)
{
    try {
        for (double weight = 1000.0;; weight += 0.5) {
            const QString code = co_await database.generateWeighingCode();
            // A named change set: GCC 12 destroys aggregate temporaries of a co_await expression twice.
            WeighingsCompanion weighing{.weighingCode = code,
                                        .weighingDate1 = std::optional(QDateTime::currentDateTime()),
                                        .weight1 = std::optional(weight), .farmerId = std::optional<qint64>(1)};
            const qint64 id = co_await database.insertWeighing(std::move(weighing));
            std::printf("%lld %s\n", static_cast<long long>(id), code.toUtf8().constData());
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::exit(2);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database file>\n", argv[0]);
        return 1;
    }
    AppDatabase database(QString::fromLocal8Bit(argv[1]));
    QTimer::singleShot(0, &application, [&database] { writeForever(database); });
    return application.exec();
}
