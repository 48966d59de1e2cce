#pragma once

#include "features/farmers/domain/entities/farmer_entity.h"

#include <QAbstractTableModel>
#include <QList>

// The producers of the clients list, one row each in the order given: the name, the phone or "-",
// the address or "-", and an actions column that holds no data (the view puts the edit and delete
// buttons there). Every text is plain text, shown as written.
class FarmersTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, PhoneColumn, AddressColumn, ActionsColumn, ColumnCount };

    explicit FarmersTableModel(QObject *parent = nullptr);

    // Replaces every row by the given producers.
    void setFarmers(QList<FarmerEntity> farmers);
    const FarmerEntity &farmerAt(int row) const { return _farmers.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<FarmerEntity> _farmers;
};
