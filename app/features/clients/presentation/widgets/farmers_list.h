#pragma once

#include "features/farmers/domain/entities/farmer_entity.h"

#include <QWidget>

#include <memory>
#include <optional>

class CreateFarmerCubit;
class DeleteFarmerCubit;
class GetFarmersCubit;
class UpdateFarmerCubit;
class FarmersTableModel;
class QTableView;
class QVBoxLayout;

// The producers' list with its "new", edit and delete actions. It owns its four state holders,
// loads the list as soon as it is built and closes them when it goes away. The producers are rows
// of a FarmersTableModel shown by a table whose header holds the column titles; while the list
// loads, has failed or is empty, the table's body shows that state instead of rows.
class FarmersList : public QWidget {
    Q_OBJECT
public:
    explicit FarmersList(QWidget *parent = nullptr);
    ~FarmersList() override;

    GetFarmersCubit *getFarmersCubit() const { return _getFarmers.get(); }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *_buildHeading();
    QTableView *_buildTable();
    void _fitColumns();
    void _showFarmers();
    void _showRows(const QList<FarmerEntity> &farmers);
    void _setBody(QWidget *content);
    QWidget *_buildError(const QString &message);
    QWidget *_buildEmpty();
    QWidget *_buildActions(const FarmerEntity &farmer);
    void _openFarmerDialog(std::optional<FarmerEntity> farmer);
    void _confirmDelete(const FarmerEntity &farmer);
    void _reload();

    std::shared_ptr<GetFarmersCubit> _getFarmers;
    std::shared_ptr<CreateFarmerCubit> _createFarmer;
    std::shared_ptr<UpdateFarmerCubit> _updateFarmer;
    std::shared_ptr<DeleteFarmerCubit> _deleteFarmer;
    FarmersTableModel *_model = nullptr;
    QTableView *_table = nullptr;
    QVBoxLayout *_bodyLayout = nullptr;
    QWidget *_bodyContent = nullptr;
};
