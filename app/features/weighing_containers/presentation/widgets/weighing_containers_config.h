#pragma once

#include "features/weighing_containers/presentation/cubits/create_weighing_container_cubit.h"
#include "features/weighing_containers/presentation/cubits/delete_weighing_container_cubit.h"
#include "features/weighing_containers/presentation/cubits/get_weighing_containers_cubit.h"
#include "features/weighing_containers/presentation/cubits/update_weighing_container_cubit.h"

#include <QWidget>

#include <memory>
#include <optional>

class RecordTableView;
class WeighingContainersTableModel;

// The "Contenant Pesée" settings tab: the containers with their "new", edit and delete actions.
// It owns its four state holders (they close when it goes away) and loads the list as soon as it
// is built. The containers are rows of a WeighingContainersTableModel shown by a table whose
// header holds the column titles; while the list loads, has failed or is empty, the table's body
// shows that state instead of rows.
class WeighingContainersConfig : public QWidget {
    Q_OBJECT
public:
    struct StateHolders {
        std::shared_ptr<GetWeighingContainersCubit> getContainers;
        std::shared_ptr<CreateWeighingContainerCubit> createContainer;
        std::shared_ptr<UpdateWeighingContainerCubit> updateContainer;
        std::shared_ptr<DeleteWeighingContainerCubit> deleteContainer;
    };

    explicit WeighingContainersConfig(StateHolders holders, QWidget *parent = nullptr);

    GetWeighingContainersCubit *getContainersCubit() const { return _holders.getContainers.get(); }

private:
    void _showContainers(const GetWeighingContainersState &state);
    void _showRows(const QList<WeighingContainerEntity> &containers);
    void _openContainerDialog(std::optional<WeighingContainerEntity> container);
    void _confirmDelete(const WeighingContainerEntity &container);
    void _reload();

    StateHolders _holders;
    WeighingContainersTableModel *_model;
    RecordTableView *_table;
};
