#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QAbstractTableModel>
#include <QList>

// The weighings waiting for their second weight, one row each in the order given: the code, the
// producer's and the product's names or "-", the first weight with one decimal and " kg", the
// first weighing's day, month and time, and an actions column that holds no data (the list puts
// the "2eme Pesee" button there). Every text is plain text, shown as written.
class PendingWeighingsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CodeColumn, ClientColumn, ProductColumn, Weight1Column, DateColumn, ActionsColumn, ColumnCount };

    explicit PendingWeighingsTableModel(QObject *parent = nullptr);

    // Replaces every row by the given weighings.
    void setWeighings(QList<WeighingEntity> weighings);
    const WeighingEntity &weighingAt(int row) const { return _weighings.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant _displayText(const WeighingEntity &weighing, int column) const;
    QVariant _font(int column) const;

    QList<WeighingEntity> _weighings;
};
