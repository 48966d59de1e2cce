/*
 * Offers printing and PDF saving of a weighing's ticket as notice actions and reports the result
 * in the window they came from. Each action gets the service when it runs, waits for it in a
 * coroutine, and then shows a notice if the window still exists.
 */
#include "features/tickets/presentation/ticket_actions.h"

#include "features/tickets/data/services/weighing_ticket_service.h"

#include <QDir>

namespace {

// Made outside the coroutines: GCC 12 cannot build QStringLiteral inside one.
const QString errorPrefix = QStringLiteral("Erreur: ");
const QString printedText = QStringLiteral("Ticket imprime");
const QString savedPrefix = QStringLiteral("Ticket enregistre: ");

} // namespace

TicketActions::TicketActions(ServiceSource service, std::function<std::optional<qint64>()> loggedInUserId)
    : _service(std::move(service)), _loggedInUserId(std::move(loggedInUserId))
{
}

// The widget must not be null, as its window is looked up at once. Each action captures a copy of
// this object, so it still works after the original is gone.
QList<AppNotice::Action> TicketActions::forWeighing(QWidget *anyWidgetOfWindow, qint64 weighingId) const
{
    // The window outlives the form that completed the weighing; the actions hold nothing else of it.
    const QPointer<QWidget> window(anyWidgetOfWindow->window());
    const TicketActions actions = *this;
    return {
        {printText, [actions, window, weighingId] { actions.print(window, weighingId); }},
        {saveText, [actions, window, weighingId] { actions.saveAsPdf(window, weighingId); }},
    };
}

QCoro::Task<> TicketActions::print(QPointer<QWidget> window, qint64 weighingId) const
{
    const std::shared_ptr<WeighingTicketService> service = _service();
    // Both members are called before the wait, and nothing after it uses this object, which may
    // have gone by then. The local shared_ptr keeps the service alive meanwhile.
    const Result<ITicketPrinter::Outcome> outcome = co_await service->print(weighingId, _loggedInUserId(), window.data());
    if (!window) {
        co_return;
    }
    if (outcome.isFailure()) {
        AppNotice::showError(window, errorPrefix + outcome.failure()->message());
    } else if (outcome.value() == ITicketPrinter::Outcome::printed) {
        AppNotice::showSuccess(window, printedText);
    }
}

QCoro::Task<> TicketActions::saveAsPdf(QPointer<QWidget> window, qint64 weighingId) const
{
    const std::shared_ptr<WeighingTicketService> service = _service();
    const Result<QString> saved = co_await service->saveAsPdf(weighingId, _loggedInUserId());
    // The window may be closed during the wait; the QPointer is then null and there is nowhere to
    // show a notice.
    if (!window) {
        co_return;
    }
    if (saved.isFailure()) {
        AppNotice::showError(window, errorPrefix + saved.failure()->message());
    } else {
        AppNotice::showSuccess(window, savedPrefix + QDir::toNativeSeparators(saved.value()));
    }
}
