/*
 * Hands out the ticket of a completed weighing, on paper or as a PDF file. print() and saveAsPdf()
 * both go through prepare(), which reads the weighing, counts the tickets already issued and
 * gathers the facts for the builder. Both call recordIssue() only once the ticket has been printed
 * or written, so a cancelled dialog or a failed write does not turn the next ticket into a
 * duplicate. The steps are coroutines, and what they need after a wait is held in their own frame.
 */
#include "features/tickets/data/services/weighing_ticket_service.h"

#include "core/database/app_database.h"
#include "core/platform/documents_directory.h"
#include "core/utils/clock.h"
#include "features/tickets/data/weighing_ticket_pdf.h"
#include "features/tickets/domain/repositories/i_ticket_issue_repository.h"
#include "features/tickets/domain/weighing_ticket_builder.h"
#include "features/weighings/domain/entities/amount_payable.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QLocale>

#include <cmath>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Texts used inside coroutines are made outside them: GCC 12 cannot build QStringLiteral there.
const QString printKind = QStringLiteral("print");
const QString pdfKind = QStringLiteral("pdf");
const QString notFound = QStringLiteral("Pesee introuvable");
const QString notCompleted = QStringLiteral("Le ticket n'existe que pour une pesee terminee");
const QString printFailed = QStringLiteral("Impression du ticket impossible");
const QString printOntoDatabase = QStringLiteral("Impression refusee : le fichier choisi est la base de donnees elle-meme ; rien n'a ete ecrit");
const QString noDocumentsFolder = QStringLiteral("Dossier des documents introuvable");

// "1 000 FCFA / kg": the price copied at the first weighing, per unit of the product.
std::optional<QString> unitPriceText(const WeighingEntity &weighing)
{
    if (!weighing.productPrice) {
        return std::nullopt;
    }
    const QString unit = weighing.productUnit.value_or(QString()).trimmed();
    // The whole part and the fraction are formatted apart, since digits() takes an integer.
    const double whole = std::floor(*weighing.productPrice);
    QString price = AmountPayable::digits(qint64(whole));
    if (*weighing.productPrice != whole) {
        // The fraction is written the French way and loses its leading zero: for a price of 1250.5
        // the rest 0.5 becomes "0,50", and ",50" is added after the whole part.
        price += QLocale(QLocale::French, QLocale::France).toString(*weighing.productPrice - whole, 'f', 2).mid(1);
    }
    price += QStringLiteral(" FCFA");
    // A unit that is absent or only spaces leaves the price without a slash.
    return unit.isEmpty() ? price : price + QStringLiteral(" / ") + unit;
}

Failure ticketFailure(const QString &message)
{
    return LocalStorageFailure(message, 500);
}

} // namespace

WeighingTicketService::WeighingTicketService(Parts parts) : _parts(std::move(parts)) {}

QCoro::Task<Result<WeighingTicket>> WeighingTicketService::prepare(qint64 weighingId)
{
    // This copy keeps the shared parts alive through every wait, even if the service is destroyed
    // meanwhile. Code after a co_await must therefore use parts and not _parts.
    const Parts parts = _parts;
    QList<qint64> ids;
    ids.append(weighingId); // no braced list: GCC 12 cannot keep one in a coroutine frame
    const Result<QList<WeighingEntity>> found = co_await parts.weighings->getWeighingsByIds(ids);
    if (found.isFailure()) {
        co_return *found.failure();
    }
    // A reading can succeed and still find nothing for the id, so this is checked before
    // constFirst(), which needs a non-empty list.
    if (found.value().isEmpty()) {
        co_return ticketFailure(notFound);
    }
    const WeighingEntity weighing = found.value().constFirst();
    if (weighing.status != WeighingStatus::completed) {
        co_return ticketFailure(notCompleted);
    }
    // Unlike the company details and the digest below, a failure here stops the ticket: without
    // the count there is no telling a first ticket from a duplicate.
    const Result<int> issued = co_await parts.issues->countIssues(weighingId);
    if (issued.isFailure()) {
        co_return *issued.failure();
    }
    // The station's details are a nicety: a ticket goes out without them.
    const Result<std::optional<CompanySettingsEntity>> company = co_await parts.companySettings->call();
    // The journal's last digest anchors the paper copy; a ticket still goes out without it.
    const Result<QString> digest = co_await parts.weighings->getWeighingLastDigest(weighingId);
    WeighingTicketFacts facts;
    facts.weighing = weighing;
    facts.company = company.isFailure() ? std::nullopt : company.value();
    facts.amountText = AmountPayable::textOf(weighing);
    facts.unitPriceText = unitPriceText(weighing);
    // An empty digest is treated like a failed reading, so the builder receives either a real text
    // or none.
    facts.digest = digest.isFailure() || digest.value().isEmpty() ? std::nullopt : std::optional<QString>(digest.value());
    facts.weight1Manual = weighing.weight1Manual;
    facts.weight2Manual = weighing.weight2Manual;
    // The count is taken before this ticket is recorded: 0 means it is the first, 1 or more that
    // it is a duplicate. Calling prepare() alone records nothing and does not change the answer.
    facts.duplicate = issued.value() > 0;
    facts.issuedAt = parts.clock->now();
    co_return WeighingTicketBuilder::build(facts);
}

QCoro::Task<Result<ITicketPrinter::Outcome>> WeighingTicketService::print(qint64 weighingId, std::optional<qint64> userId, QWidget *parent)
{
    const Parts parts = _parts;
    // A plain pointer would dangle if the window were closed while the ticket is prepared;
    // QPointer turns null instead.
    const QPointer<QWidget> owner(parent);
    const Result<WeighingTicket> ticket = co_await prepare(weighingId);
    if (ticket.isFailure()) {
        co_return *ticket.failure();
    }
    // A null parent is accepted and prints without an owner. One that was given but destroyed
    // during the wait counts as a cancellation, before the printer is called.
    if (parent && !owner) {
        co_return ITicketPrinter::Outcome::cancelled;
    }
    const ITicketPrinter::Outcome outcome = parts.printer->print(ticket.value(), owner.data());
    if (outcome == ITicketPrinter::Outcome::failed) {
        co_return ticketFailure(printFailed);
    }
    if (outcome == ITicketPrinter::Outcome::refused) {
        co_return ticketFailure(printOntoDatabase);
    }
    // A cancelled outcome skips this block and is returned as a success value, with no issue
    // recorded.
    if (outcome == ITicketPrinter::Outcome::printed) {
        const Result<Unit> recorded = co_await parts.issues->recordIssue(weighingId, parts.clock->now(), userId, printKind);
        if (recorded.isFailure()) {
            co_return *recorded.failure();
        }
    }
    co_return outcome;
}

QCoro::Task<Result<QString>> WeighingTicketService::saveAsPdf(qint64 weighingId, std::optional<qint64> userId)
{
    const Parts parts = _parts;
    // Checked before prepare(), so that nothing is read when there is no folder to write to.
    const QString folder = parts.documents ? parts.documents->path() : QString();
    if (folder.isEmpty()) {
        co_return ticketFailure(noDocumentsFolder);
    }
    const Result<WeighingTicket> ticket = co_await prepare(weighingId);
    if (ticket.isFailure()) {
        co_return *ticket.failure();
    }
    const QString filePath = QDir(folder).filePath(WeighingTicketPdf::fileName(ticket.value().code));
    // Resolved here, before the worker starts, and handed to save() together with the target path.
    // The worker gets its own copies of the ticket and both paths, and so does not touch the
    // service or its parts.
    const QString databasePath = parts.database ? parts.database->resolvedFilePath() : QString();
    // The future is kept apart from the wait: GCC 12 destroys a lambda's captures twice when it is
    // a temporary of a co_await expression.
    QFuture<std::optional<QString>> written =
        QtConcurrent::run([ticket = ticket.value(), filePath, databasePath] { return WeighingTicketPdf::save(ticket, filePath, databasePath); });
    // Waits without blocking the event loop while the file is written on a pool thread. The
    // optional holds the failure message, so an empty one means success.
    const std::optional<QString> failure = co_await written;
    if (failure) {
        co_return ticketFailure(*failure);
    }
    // Comes after the file is written, so a failed save is not counted as an issue.
    const Result<Unit> recorded = co_await parts.issues->recordIssue(weighingId, parts.clock->now(), userId, pdfKind);
    if (recorded.isFailure()) {
        co_return *recorded.failure();
    }
    co_return filePath;
}
