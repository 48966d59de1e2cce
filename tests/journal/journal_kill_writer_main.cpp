// Records first weighings and completes them, one after the other, forever, in the database file
// given as argument, and writes "<id> <code> <event>" on standard output once each write has
// returned (event "first" or "second"). The kill test kills it at random moments.
#include "core/database/app_database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void report(qint64 id, const QString &code, const char *event)
{
    std::printf("%lld %s %s\n", static_cast<long long>(id), code.toUtf8().constData(), event);
    std::fflush(stdout);
}

QCoro::Task<> writeForever(AppDatabase &database)
{
    try {
        std::optional<std::pair<qint64, QString>> waiting;
        for (double weight = 1000.0;; weight += 0.5) {
            const QString code = co_await database.generateWeighingCode();
            // Named change sets and notes: GCC 12 destroys aggregate temporaries of a co_await expression twice.
            WeighingsCompanion weighing{.weighingCode = code,
                                        .weighingDate1 = std::optional(QDateTime::currentDateTime()),
                                        .weight1 = std::optional(weight)};
            WeighingJournalNote first{WeighingJournalNote::firstWeight, weight, WeighingJournalNote::scale,
                                      QStringLiteral("ST,GS,+%1kg").arg(weight, 0, 'f', 1)};
            const qint64 id = co_await database.insertWeighing(std::move(weighing), std::move(first));
            report(id, code, "first");
            if (waiting) {
                WeighingsCompanion completion{.id = waiting->first,
                                              .weighingDate2 = std::optional(QDateTime::currentDateTime()),
                                              .weight2 = std::optional(20.0), .netWeight = std::optional(weight - 20.5),
                                              .status = QStringLiteral("completed")};
                WeighingJournalNote second{WeighingJournalNote::secondWeight, 20.0, WeighingJournalNote::manual, {},
                                           QStringLiteral("Indicateur en panne"), 1};
                if (!co_await database.completeWeighing(std::move(completion), std::move(second))) {
                    std::fprintf(stderr, "completion refused\n");
                    std::exit(2);
                }
                report(waiting->first, waiting->second, "second");
                waiting.reset();
            } else {
                waiting.emplace(id, code);
            }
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
