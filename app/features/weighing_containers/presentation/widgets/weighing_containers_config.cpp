/*
 * Runs the containers tab as a loop between the state holders and the table. Loading the list
 * changes the state of getContainers, whose observer fills the model and picks what the table's
 * body shows. The heading and row buttons open the form or the deletion prompt, which work on the
 * create, update and delete holders; each of those is given a callback that loads the list again,
 * so the rows shown come from a fresh read.
 */
#include "features/weighing_containers/presentation/widgets/weighing_containers_config.h"

#include "core/common/record_dialogs.h"
#include "core/common/record_list_heading.h"
#include "core/common/record_table_view.h"
#include "core/common/write_outcome_notices.h"
#include "core/utils/overloaded.h"
#include "features/weighing_containers/presentation/weighing_containers_table_model.h"
#include "features/weighing_containers/presentation/widgets/weighing_container_form_dialog.h"

#include <QVBoxLayout>

namespace {
// Name, description and tare share the width 3:4:2; the active and actions columns are fixed.
const QList<RecordTableView::ColumnWidth> columnWidths = {{3, 0}, {4, 0}, {2, 0}, {0, 80}, {0, 96}};
} // namespace

// Members are initialised in the order the class declares them, so _model exists by the time
// _table is built on it. Keep that order in the header.
WeighingContainersConfig::WeighingContainersConfig(StateHolders holders, QWidget *parent)
    : QWidget(parent), _holders(std::move(holders)), _model(new WeighingContainersTableModel(this)),
      _table(new RecordTableView(_model, columnWidths, QStringLiteral("containers"), this))
{
    setObjectName(QStringLiteral("WeighingContainersConfig"));
    _table->setRetryText(QStringLiteral("Reessayer"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(new RecordListHeading(QStringLiteral("Contenants de Pesee"), QStringLiteral("Nouveau Contenant"),
                                            [this] { _openContainerDialog(std::nullopt); },
                                            {QStringLiteral("containersTitle"), QStringLiteral("newContainerButton")}, this));
    // The stretch of 1 gives the table the spare height, and the heading keeps its own.
    layout->addWidget(_table, 1);

    const auto reload = [this] { _reload(); };
    showWriteOutcomes(*_holders.createContainer, this, QStringLiteral("Contenant cree avec succes"), reload);
    showWriteOutcomes(*_holders.updateContainer, this, QStringLiteral("Contenant modifie avec succes"), reload);
    showWriteOutcomes(*_holders.deleteContainer, this, QStringLiteral("Contenant supprime avec succes"), reload);
    // Observing starts before the first load below, so that load's states are seen. The observer
    // ignores its argument and reads the holder's current state.
    _holders.getContainers->observe(this, [this](const auto &) { _showContainers(_holders.getContainers->state()); });
    _reload();
}

void WeighingContainersConfig::_reload()
{
    _holders.getContainers->call();
}

void WeighingContainersConfig::_showContainers(const GetWeighingContainersState &state)
{
    // Null for every state but success, so the rows of an earlier load are cleared while a new one
    // runs or after it fails.
    const auto *success = std::get_if<GetWeighingContainersSuccess>(&state);
    // The model is filled before the visit below, so the rows are in place when the body switches
    // to showing them.
    _showRows(success ? success->containers : QList<WeighingContainerEntity>());
    // There is one handler for each state; a state added without one would stop this from
    // compiling.
    std::visit(Overloaded{[this](const GetWeighingContainersInitial &) { _table->showRows(); },
                          [this](const GetWeighingContainersLoading &) { _table->showLoading(); },
                          [this](const GetWeighingContainersSuccess &loaded) {
                              if (loaded.containers.isEmpty()) {
                                  _table->showEmpty(QStringLiteral("Aucun contenant enregistre"));
                              } else {
                                  _table->showRows();
                              }
                          },
                          [this](const GetWeighingContainersFailure &failed) {
                              // The callback lets the user load the list again from the error
                              // display.
                              _table->showError(failed.failure.message(), [this] { _reload(); });
                          }},
               state);
}

void WeighingContainersConfig::_showRows(const QList<WeighingContainerEntity> &containers)
{
    // This has to come first: the buttons are attached to indexes of the new rows, which exist
    // only once the model holds the new list.
    _model->setContainers(containers);
    for (int row = 0; row < _model->rowCount(); ++row) {
        // A copy, because containerAt returns a reference into the model's list, which the next
        // load replaces. The buttons capture this copy and keep acting on the record they were
        // made for.
        const WeighingContainerEntity container = _model->containerAt(row);
        _table->setIndexWidget(_model->index(row, WeighingContainersTableModel::ActionsColumn),
                               RecordTableView::rowActions(QStringLiteral("container"), [this, container] { _openContainerDialog(container); },
                                                           [this, container] { _confirmDelete(container); }));
    }
}

void WeighingContainersConfig::_openContainerDialog(std::optional<WeighingContainerEntity> container)
{
    // Both write holders are passed because this serves the heading's button, which gives no
    // container, as well as a row's edit button, which gives its own.
    openRecordForm<WeighingContainerFormDialog>(std::move(container), *_holders.createContainer, *_holders.updateContainer, this);
}

void WeighingContainersConfig::_confirmDelete(const WeighingContainerEntity &container)
{
    // The name is inserted by a single arg call, so a name that itself contains "%1" appears as
    // written.
    confirmRecordDeletion(QStringLiteral("Voulez-vous vraiment supprimer le contenant \"%1\" ?").arg(container.name), container.id,
                          *_holders.deleteContainer, this);
}
