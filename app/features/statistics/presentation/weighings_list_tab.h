#pragma once

#include "core/common/content_slot.h"
#include "features/statistics/domain/services/i_weighings_exporter.h"
#include "features/statistics/domain/usecases/weighings_list_use_cases.h"
#include "features/statistics/presentation/cubits/weighings_list_cubit.h"
// The weighing journal
#include "features/weighings/presentation/cubits/void_weighing_cubit.h"
#include "features/weighings/presentation/weighing_permissions.h"

#include <QPointer>
#include "core/common/app_notice.h"

#include <QWidget>

#include <functional>

#include <memory>

class Clock;
class IWeighingsExporter;
class QListView;
class QMenu;
class QStackedWidget;
class WeighingsListFilterCard;
class WeighingsListModel;
class WeighingsListResultsBar;

// The "Liste des pesees" tab of the statistics page: the filter card, the results bar and the
// listed weighings as cards, drawn from its WeighingsListCubit. The list is one list view over a
// model read a page at a time, so a list of a million weighings opens and scrolls like a short
// one. The export buttons read the whole filtered list and hand it to the exporter, one export at
// a time. The page that shows the tab loads the list (reload()).
class WeighingsListTab : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<WeighingsListCubit> cubit;
        std::shared_ptr<IWeighingsExporter> exporter;
        std::shared_ptr<GetFilteredWeighingsUseCase> getFilteredWeighings;
        std::shared_ptr<Clock> clock;
    };

    explicit WeighingsListTab(Services services, QWidget *parent = nullptr);

    WeighingsListCubit *cubit() const { return _services.cubit.get(); }
    WeighingsListModel *model() const { return _model; }
    bool isExporting() const { return _exporting; }
    // Reads the list again (the statistics page's opening and refresh).
    void reload();

    // The weighing journal: administrators cancel a listed weighing (not cancelled yet) from its
    // card's context menu, "Annuler la pesee"; askVoid(row) is what that entry does.
    void enableVoid(std::shared_ptr<VoidWeighingCubit> voidWeighing, const WeighingPermissions &permissions);
    void askVoid(int row);

    // Weighing tickets: each completed card offers "Imprimer le ticket" and "Enregistrer en PDF"
    // from its ticket button; askTicket(row) opens that choice.
    using TicketActionsOf = std::function<QList<AppNotice::Action>(QWidget *anyWidgetOfWindow, qint64 weighingId)>;
    void enableTickets(TicketActionsOf ticketActions) { _ticketActions = std::move(ticketActions); }
    QMenu *askTicket(int row);

    // The action of the notice of an export that no program opened.
    static inline const QString openFolderText = QStringLiteral("Ouvrir le dossier");

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    enum class ExportKind { pdf, word, csv };

    void _show(const WeighingsListState &state);
    void _showSuccess(const WeighingsListSuccess &success);
    QWidget *_buildContent();
    QWidget *_buildFailure(const QString &message);
    QCoro::Task<> _export(ExportKind kind);
    void _showExportOutcome(ExportKind kind, const WeighingsExportOutcome &outcome);
    // The text of an export's outcome that names its kind of document.
    static QString _byKind(ExportKind kind, const QString &pdf, const QString &csv, const QString &word);

    Services _services;
    ContentSlot _body;
    QPointer<QWidget> _content;
    WeighingsListFilterCard *_filterCard = nullptr;
    WeighingsListResultsBar *_resultsBar = nullptr;
    QStackedWidget *_listOrEmpty = nullptr;
    QListView *_list = nullptr;
    QWidget *_empty = nullptr;
    WeighingsListModel *_model;
    bool _exporting = false;
    // The weighing journal
    void _onVoidState(const VoidWeighingState &state);
    std::shared_ptr<VoidWeighingCubit> _voidWeighing;
    WeighingPermissions _permissions;
    QString _voidedCode;
    // Weighing tickets
    TicketActionsOf _ticketActions;
};
