// A ticket ready to print: the weighing read by id from a file of 100,000 weighings with its
// names, the company and the tickets already handed out, the texts built and the A5 page painted
// into PDF bytes. The reference, in the same run, is the PDF writer alone painting one line on an
// A5 page: what any PDF costs on this machine.
#include "benchmark_main.h"
#include "core/database/app_database.h"
#include "history_generator.h"
#include "core/platform/documents_directory.h"
#include "core/utils/clock.h"
#include "features/company_settings/data/datasources/company_settings_local_data_source.h"
#include "features/company_settings/data/repositories/company_settings_repository.h"
#include "features/tickets/data/services/weighing_ticket_service.h"
#include "features/tickets/data/ticket_issue_repository.h"
#include "features/tickets/data/weighing_ticket_pdf.h"
#include "features/weighings/data/datasources/weighing_local_data_source.h"
#include "features/weighings/data/repositories/weighing_repository.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int weighingCount = 100000;

class NoDocuments : public IDocumentsDirectory {
public:
    QString path() const override { return {}; }
};

class NoPrinter : public ITicketPrinter {
public:
    Outcome print(const WeighingTicket &, QWidget *) override { return Outcome::cancelled; }
};

struct Station {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<WeighingTicketService> service;
    qint64 completedId = weighingCount / 2;

    Station()
    {
        HistoryGenerator::fill(dir.filePath(QStringLiteral("tarvelo.db")), weighingCount);
        database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
        QCoro::waitFor(database->open());
        CompanySettingsCompanion company;
        company.name = QStringLiteral("Coopérative de Daloa");
        QCoro::waitFor(database->updateCompanySettings(company));
        auto companySettings = std::make_shared<GetCompanySettingsUseCase>(
            std::make_shared<CompanySettingsRepository>(std::make_shared<CompanySettingsLocalDataSource>(database)));
        service = std::make_shared<WeighingTicketService>(WeighingTicketService::Parts{
            std::make_shared<WeighingRepository>(std::make_shared<WeighingLocalDataSource>(database)), companySettings,
            std::make_shared<TicketIssueRepository>(database), std::make_shared<NoPrinter>(), std::make_shared<NoDocuments>(),
            std::make_shared<SystemClock>()});
        // Most generated weighings are completed: the first one from the middle on.
        while (QCoro::waitFor(service->prepare(completedId)).isFailure() && completedId < weighingCount) {
            ++completedId;
        }
    }

};

Station &station()
{
    static Station made;
    return made;
}

void BM_TicketReadyToPrint(benchmark::State &state)
{
    Station &s = station();
    for (auto _ : state) {
        const Result<WeighingTicket> ticket = QCoro::waitFor(s.service->prepare(s.completedId));
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        WeighingTicketPdf::writeTo(ticket.value(), bytes);
        benchmark::DoNotOptimize(bytes.data().size());
    }
}
BENCHMARK(BM_TicketReadyToPrint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReferenceOneLineA5Pdf(benchmark::State &state)
{
    for (auto _ : state) {
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QPdfWriter writer(&bytes);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        painter.drawText(QPointF(50, 50), QStringLiteral("Ticket de pesee"));
        painter.end();
        benchmark::DoNotOptimize(bytes.data().size());
    }
}
BENCHMARK(BM_ReferenceOneLineA5Pdf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
