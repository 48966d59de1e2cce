#pragma once

#include "core/common/app_notice.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class WeighingTicketService;

// The ways to hand out the ticket of a completed weighing, "Imprimer le ticket" and "Enregistrer
// en PDF", for a notice or a button; each tells its outcome in a notice of the window.
class TicketActions {
public:
    static inline const QString printText = QStringLiteral("Imprimer le ticket");
    static inline const QString saveText = QStringLiteral("Enregistrer en PDF");

    // The service is made when an action runs: showing the actions needs nothing of it.
    using ServiceSource = std::function<std::shared_ptr<WeighingTicketService>()>;
    TicketActions(ServiceSource service, std::function<std::optional<qint64>()> loggedInUserId);

    QList<AppNotice::Action> forWeighing(QWidget *anyWidgetOfWindow, qint64 weighingId) const;
    QCoro::Task<> print(QPointer<QWidget> window, qint64 weighingId) const;
    QCoro::Task<> saveAsPdf(QPointer<QWidget> window, qint64 weighingId) const;

private:
    ServiceSource _service;
    std::function<std::optional<qint64>()> _loggedInUserId;
};
