#pragma once

#include "features/farmers/domain/entities/farmer_entity.h"

#include <QWidget>

#include <memory>
#include <optional>

class CreateFarmerCubit;
class DeleteFarmerCubit;
class GetFarmersCubit;
class UpdateFarmerCubit;
class QVBoxLayout;

// The producers' list with its "new", edit and delete actions. It owns its four state holders,
// loads the list as soon as it is built and closes them when it goes away.
class FarmersList : public QWidget {
    Q_OBJECT
public:
    explicit FarmersList(QWidget *parent = nullptr);
    ~FarmersList() override;

    GetFarmersCubit *getFarmersCubit() const { return _getFarmers.get(); }

private:
    QWidget *_buildHeading();
    QWidget *_buildColumnTitles();
    void _showFarmers();
    void _setBody(QWidget *content);
    QWidget *_buildError(const QString &message);
    QWidget *_buildRows(const QList<FarmerEntity> &farmers);
    QWidget *_buildRow(const FarmerEntity &farmer);
    void _openFarmerDialog(std::optional<FarmerEntity> farmer);
    void _confirmDelete(const FarmerEntity &farmer);
    void _reload();

    std::shared_ptr<GetFarmersCubit> _getFarmers;
    std::shared_ptr<CreateFarmerCubit> _createFarmer;
    std::shared_ptr<UpdateFarmerCubit> _updateFarmer;
    std::shared_ptr<DeleteFarmerCubit> _deleteFarmer;
    QVBoxLayout *_bodyLayout = nullptr;
    QWidget *_bodyContent = nullptr;
};
