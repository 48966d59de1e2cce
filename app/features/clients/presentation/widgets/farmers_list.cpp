/*
 * Connects the producers' cubits to the table. Each state of the loading cubit refills the model
 * and decides what the table's body shows. Creating, editing and deleting go through their own
 * cubits and do not touch the rows here; each is given a reload, so changes reach the screen by
 * loading the list again.
 */
#include "features/clients/presentation/widgets/farmers_list.h"

#include "core/common/record_dialogs.h"
#include "core/common/record_list_heading.h"
#include "core/common/record_table_view.h"
#include "core/common/write_outcome_notices.h"
#include "core/utils/overloaded.h"
#include "features/clients/presentation/farmers_table_model.h"
#include "features/clients/presentation/widgets/farmer_form_dialog.h"

#include <QVBoxLayout>

namespace {
// Name, phone and address share the width 3:2:3; the actions column is fixed.
const QList<RecordTableView::ColumnWidth> columnWidths = {{3, 0}, {2, 0}, {3, 0}, {0, 96}};
} // namespace

// The table is built on the model, so `_model` has to stay declared before `_table` in the class:
// members are initialised in the order of declaration.
FarmersList::FarmersList(StateHolders holders, QWidget *parent)
    : QWidget(parent), _holders(std::move(holders)), _model(new FarmersTableModel(this)),
      _table(new RecordTableView(_model, columnWidths, QStringLiteral("farmers"), this))
{
    setObjectName(QStringLiteral("FarmersList"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(new RecordListHeading(QStringLiteral("Producteurs"), QStringLiteral("Nouveau producteur"),
                                            [this] { _openFarmerDialog(std::nullopt); },
                                            {QStringLiteral("farmersTitle"), QStringLiteral("newFarmerButton")}, this));
    layout->addWidget(_table, 1);

    const auto reload = [this] { _reload(); };
    showWriteOutcomes(*_holders.createFarmer, this, QStringLiteral("Producteur créé avec succès"), reload);
    showWriteOutcomes(*_holders.updateFarmer, this, QStringLiteral("Producteur modifié avec succès"), reload);
    showWriteOutcomes(*_holders.deleteFarmer, this, QStringLiteral("Producteur supprimé avec succès"), reload);
    // Observing starts before the first _reload(), so that the states of this load reach the
    // table. The callback ignores its argument and reads the cubit's current state.
    _holders.getFarmers->observe(this, [this](const auto &) { _showFarmers(_holders.getFarmers->state()); });
    _reload();
}

void FarmersList::_reload()
{
    _holders.getFarmers->call();
}

void FarmersList::_showFarmers(const GetFarmersState &state)
{
    // Any state but success empties the model, so rows of an earlier load do not linger behind the
    // loading or error display.
    const auto *success = std::get_if<GetFarmersSuccess>(&state);
    _showRows(success ? success->farmers : QList<FarmerEntity>());
    // There is one handler per state and no catch-all, so a state added to the variant will not
    // compile until it is handled here. A failure also passes _reload() to the table along with
    // its message.
    std::visit(Overloaded{[this](const GetFarmersInitial &) { _table->showRows(); },
                          [this](const GetFarmersLoading &) { _table->showLoading(); },
                          [this](const GetFarmersSuccess &loaded) {
                              if (loaded.farmers.isEmpty()) {
                                  _table->showEmpty(QStringLiteral("Aucun producteur enregistré"));
                              } else {
                                  _table->showRows();
                              }
                          },
                          [this](const GetFarmersFailure &failed) { _table->showError(failed.failure.message(), [this] { _reload(); }); }},
               state);
}

void FarmersList::_showRows(const QList<FarmerEntity> &farmers)
{
    // The reset made by setFarmers() discards the buttons of the previous rows, so they are
    // created after it, for every row and at each refill.
    _model->setFarmers(farmers);
    for (int row = 0; row < _model->rowCount(); ++row) {
        // A copy, which the button callbacks capture in turn: a reference into the model would
        // dangle once the next load replaces the list.
        const FarmerEntity farmer = _model->farmerAt(row);
        _table->setIndexWidget(_model->index(row, FarmersTableModel::ActionsColumn),
                               RecordTableView::rowActions(QStringLiteral("farmer"), [this, farmer] { _openFarmerDialog(farmer); },
                                                           [this, farmer] { _confirmDelete(farmer); }));
    }
}

void FarmersList::_openFarmerDialog(std::optional<FarmerEntity> farmer)
{
    // Both cubits are passed whatever the case: the heading's button comes here with no producer,
    // a row's edit button with its own.
    openRecordForm<FarmerFormDialog>(std::move(farmer), *_holders.createFarmer, *_holders.updateFarmer, this);
}

void FarmersList::_confirmDelete(const FarmerEntity &farmer)
{
    // The name only serves the question; the record to delete is given by its id.
    confirmRecordDeletion(QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?").arg(farmer.name), farmer.id,
                          *_holders.deleteFarmer, this);
}
