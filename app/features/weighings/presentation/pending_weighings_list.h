#pragma once

#include "features/weighings/presentation/cubits/get_pending_weighings_cubit.h"
// The weighing journal
#include "features/weighings/presentation/cubits/void_weighing_cubit.h"
#include "features/weighings/presentation/weighing_permissions.h"

#include <QWidget>

#include <memory>

class AppLabel;
class PendingWeighingsTableModel;
class RecordTableView;

// The weighings waiting for their second weight: "Pesees en attente (n)" with a refresh button
// over a table of them, each row with its "2eme Pesee" button. It owns its state holder and loads
// the list as soon as it is built; while the list loads, has failed or is empty, the table's body
// shows that state instead of rows.
class PendingWeighingsList : public QWidget {
    Q_OBJECT
public:
    explicit PendingWeighingsList(std::shared_ptr<GetPendingWeighingsCubit> getPendingWeighings, QWidget *parent = nullptr);

    GetPendingWeighingsCubit *getPendingWeighingsCubit() const { return _getPendingWeighings.get(); }
    // The weighing journal: "Annuler la pesee" on each row, for administrators (nothing for others).
    void enableVoid(std::shared_ptr<VoidWeighingCubit> voidWeighing, const WeighingPermissions &permissions);

Q_SIGNALS:
    // The operator chose to take this weighing's second weight.
    void secondWeighingRequested(const WeighingEntity &weighing);

private:
    QWidget *_buildHeading();
    void _showWeighings(const GetPendingWeighingsState &state);
    void _showRows(const QList<WeighingEntity> &weighings);
    QWidget *_buildSecondWeighingButton(const WeighingEntity &weighing);
    void _reload();
    void _askVoid(const WeighingEntity &weighing);
    void _onVoidState(const VoidWeighingState &state);

    std::shared_ptr<GetPendingWeighingsCubit> _getPendingWeighings;
    PendingWeighingsTableModel *_model;
    RecordTableView *_table;
    QWidget *_heading;
    AppLabel *_count;
    std::shared_ptr<VoidWeighingCubit> _voidWeighing;
    WeighingPermissions _permissions;
    QString _voidedCode;
};
