#pragma once

#include "features/farmers/presentation/cubits/create_farmer_cubit.h"
#include "features/farmers/presentation/cubits/delete_farmer_cubit.h"
#include "features/farmers/presentation/cubits/get_farmers_cubit.h"
#include "features/farmers/presentation/cubits/update_farmer_cubit.h"

#include <QWidget>

#include <memory>
#include <optional>

class FarmersTableModel;
class RecordTableView;

// The producers' list with its "new", edit and delete actions. It owns its four state holders
// (they close when it goes away) and loads the list as soon as it is built. The producers are rows
// of a FarmersTableModel shown by a table whose header holds the column titles; while the list
// loads, has failed or is empty, the table's body shows that state instead of rows.
class FarmersList : public QWidget {
    Q_OBJECT
public:
    struct StateHolders {
        std::shared_ptr<GetFarmersCubit> getFarmers;
        std::shared_ptr<CreateFarmerCubit> createFarmer;
        std::shared_ptr<UpdateFarmerCubit> updateFarmer;
        std::shared_ptr<DeleteFarmerCubit> deleteFarmer;
    };

    explicit FarmersList(StateHolders holders, QWidget *parent = nullptr);

    GetFarmersCubit *getFarmersCubit() const { return _holders.getFarmers.get(); }

private:
    void _showFarmers(const GetFarmersState &state);
    void _showRows(const QList<FarmerEntity> &farmers);
    void _openFarmerDialog(std::optional<FarmerEntity> farmer);
    void _confirmDelete(const FarmerEntity &farmer);
    void _reload();

    StateHolders _holders;
    FarmersTableModel *_model;
    RecordTableView *_table;
};
