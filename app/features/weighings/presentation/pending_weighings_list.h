#pragma once

#include "features/weighings/presentation/cubits/get_pending_weighings_cubit.h"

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

Q_SIGNALS:
    // The operator chose to take this weighing's second weight.
    void secondWeighingRequested(const WeighingEntity &weighing);

private:
    QWidget *_buildHeading();
    void _showWeighings(const GetPendingWeighingsState &state);
    void _showRows(const QList<WeighingEntity> &weighings);
    QWidget *_buildSecondWeighingButton(const WeighingEntity &weighing);
    void _reload();

    std::shared_ptr<GetPendingWeighingsCubit> _getPendingWeighings;
    PendingWeighingsTableModel *_model;
    RecordTableView *_table;
    QWidget *_heading;
    AppLabel *_count;
};
