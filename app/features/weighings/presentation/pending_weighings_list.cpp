/*
 * Shows the pending weighings in a table under a counted heading and follows two cubits. Loading
 * runs in a loop: _reload calls the first cubit, its observer hands the state to _showWeighings,
 * and that redraws heading, rows and table body from this state alone. Cancelling goes from a
 * row's button through a reason dialog to the second cubit, whose success starts a new load. That
 * path stays closed until enableVoid supplies the cubit and the permissions.
 */
#include "features/weighings/presentation/pending_weighings_list.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/common/record_table_view.h"
#include "core/utils/overloaded.h"
#include "features/weighings/presentation/pending_weighings_table_model.h"
// The weighing journal
#include "core/common/app_notice.h"
#include "features/weighings/presentation/widgets/void_reason_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Code, client, product, first weight and date share the width; the button has a fixed width.
// (an administrator's row also holds the void button, hence room for two)
const QList<RecordTableView::ColumnWidth> columnWidths = {{2, 0}, {3, 0}, {2, 0}, {2, 0}, {2, 0}, {0, 190}};
} // namespace

// The initializers run in declaration order: the table needs the model, and _buildHeading also
// fills _count, which is declared after _heading. Giving _count a default value in the class would
// overwrite the label just created.
PendingWeighingsList::PendingWeighingsList(std::shared_ptr<GetPendingWeighingsCubit> getPendingWeighings, QWidget *parent)
    : QWidget(parent), _getPendingWeighings(std::move(getPendingWeighings)), _model(new PendingWeighingsTableModel(this)),
      _table(new RecordTableView(_model, columnWidths, QStringLiteral("pendingWeighings"), this)), _heading(_buildHeading())
{
    setObjectName(QStringLiteral("PendingWeighingsList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(_heading);
    layout->addWidget(_table, 1);

    // Observed before the first load, so that load's state changes find the observer in place. The
    // argument is ignored because _showWeighings needs the whole state.
    _getPendingWeighings->observe(this, [this](const auto &) { _showWeighings(_getPendingWeighings->state()); });
    _reload();
}

QWidget *PendingWeighingsList::_buildHeading()
{
    auto *heading = new QWidget(this);
    _count = new AppLabel(heading);
    _count->setObjectName(QStringLiteral("pendingWeighingsCount"));
    _count->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    auto *refresh = RecordTableView::actionButton(QStringLiteral("refresh"), QColor::fromRgba(AppTheme::primaryColor),
                                                  QStringLiteral("Actualiser"), QStringLiteral("refreshPendingWeighingsButton"), heading);
    connect(refresh, &QToolButton::clicked, this, [this] { _reload(); });
    auto *layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_count);
    layout->addStretch();
    layout->addWidget(refresh);
    return heading;
}

void PendingWeighingsList::_reload()
{
    _getPendingWeighings->call();
}

// Only the success state carries weighings, so loading or a failure empties the rows and, at a
// count of zero, hides the heading with its refresh button. After a failure the retry goes through
// the callback given to showError.
void PendingWeighingsList::_showWeighings(const GetPendingWeighingsState &state)
{
    const auto *success = std::get_if<GetPendingWeighingsSuccess>(&state);
    const QList<WeighingEntity> weighings = success ? success->weighings : QList<WeighingEntity>();
    _showRows(weighings);
    _heading->setVisible(!weighings.isEmpty());
    _count->setText(QStringLiteral("Pesees en attente (%1)").arg(weighings.size()));
    std::visit(Overloaded{[this](const GetPendingWeighingsInitial &) { _table->showRows(); },
                          [this](const GetPendingWeighingsLoading &) { _table->showLoading(); },
                          [this](const GetPendingWeighingsSuccess &loaded) {
                              if (loaded.weighings.isEmpty()) {
                                  _table->showEmpty(QStringLiteral("Aucune pesee en attente"));
                              } else {
                                  _table->showRows();
                              }
                          },
                          [this](const GetPendingWeighingsFailure &failed) {
                              _table->showError(failed.failure.message(), [this] { _reload(); });
                          }},
               state);
}

void PendingWeighingsList::_showRows(const QList<WeighingEntity> &weighings)
{
    // The reset comes first because it invalidates earlier indexes; the cells must be attached to
    // indexes of the new rows.
    _model->setWeighings(weighings);
    for (int row = 0; row < _model->rowCount(); ++row) {
        _table->setIndexWidget(_model->index(row, PendingWeighingsTableModel::ActionsColumn),
                               _buildSecondWeighingButton(_model->weighingAt(row)));
    }
}

QWidget *PendingWeighingsList::_buildSecondWeighingButton(const WeighingEntity &weighing)
{
    // Has no parent here because the caller passes it straight to setIndexWidget.
    auto *cell = new QWidget;
    auto *button = new QPushButton(AppIcon::icon(QStringLiteral("scale"), QColor::fromRgba(AppTheme::primaryColor), 18),
                                   QStringLiteral("2eme Pesee"), cell);
    button->setObjectName(QStringLiteral("secondWeighingButton"));
    button->setCursor(Qt::PointingHandCursor);
    // Captured by value: the parameter refers to an element of the model's list, which the next
    // load replaces.
    connect(button, &QPushButton::clicked, this, [this, weighing] { Q_EMIT secondWeighingRequested(weighing); });
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    // The weighing journal: administrators may cancel a pending weighing.
    if (_voidWeighing && _permissions.mayVoid()) {
        auto *cancel = RecordTableView::actionButton(QStringLiteral("cancel"), QColor(0xc6, 0x28, 0x28), QStringLiteral("Annuler la pesee"),
                                                     QStringLiteral("voidWeighingButton"), cell);
        connect(cancel, &QToolButton::clicked, this, [this, weighing] { _askVoid(weighing); });
        layout->addWidget(cancel);
    }
    layout->addStretch();
    return cell;
}

// The weighing journal

void PendingWeighingsList::enableVoid(std::shared_ptr<VoidWeighingCubit> voidWeighing, const WeighingPermissions &permissions)
{
    // Must not be null, since observe is called on it right away.
    _voidWeighing = std::move(voidWeighing);
    _permissions = permissions;
    _voidWeighing->observe(this, [this](const auto &) { _onVoidState(_voidWeighing->state()); });
    // Rows already drawn lack the cancel button, so the current state is drawn again under the new
    // permissions.
    _showWeighings(_getPendingWeighings->state());
}

// Does nothing without a cubit, for a weighing without an id, or while an earlier cancellation is
// loading. The cubit is called from the dialog's callback, so opening the dialog alone cancels
// nothing.
void PendingWeighingsList::_askVoid(const WeighingEntity &weighing)
{
    if (!_voidWeighing || !weighing.id || _voidWeighing->is<VoidWeighingLoading>()) {
        return;
    }
    VoidReasonDialog::ask(weighing, _permissions.userId, this, [this, code = weighing.weighingCode](const WeighingVoid &request) {
        // Kept for the success notice, and set before the call so that it is there even if the
        // result arrives during the call.
        _voidedCode = code;
        _voidWeighing->call(request);
    });
}

// Success reloads the list instead of removing the row from the model by hand; a failure shows its
// message and leaves the rows as they are.
void PendingWeighingsList::_onVoidState(const VoidWeighingState &state)
{
    std::visit(Overloaded{[](const VoidWeighingInitial &) {}, [](const VoidWeighingLoading &) {},
                          [this](const VoidWeighingSuccess &) {
                              AppNotice::showSuccess(this, QStringLiteral("Pesee ") + _voidedCode + QStringLiteral(" annulee"));
                              _reload();
                          },
                          [this](const VoidWeighingFailed &failed) {
                              AppNotice::showError(this, QStringLiteral("Erreur: ") + failed.failure.message());
                          }},
               state);
}
