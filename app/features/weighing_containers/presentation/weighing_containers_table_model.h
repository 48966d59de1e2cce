#pragma once

#include "features/weighing_containers/domain/entities/weighing_container_entity.h"

#include <QAbstractTableModel>
#include <QList>

// The containers of the "Contenant Pesée" tab, one row each in the order given: the name, the
// description or "-", the tare with exactly two decimals, a green tick when active or a red cross
// when not, and an actions column that holds no data (the view puts the edit and delete buttons
// there). Every text is plain text, shown as written.
class WeighingContainersTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, DescriptionColumn, TareColumn, ActiveColumn, ActionsColumn, ColumnCount };

    static inline const QString activeMark = QStringLiteral("✓");
    static inline const QString inactiveMark = QStringLiteral("✗");

    explicit WeighingContainersTableModel(QObject *parent = nullptr);

    // Replaces every row by the given containers.
    void setContainers(QList<WeighingContainerEntity> containers);
    const WeighingContainerEntity &containerAt(int row) const { return _containers.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant _text(const WeighingContainerEntity &container, int column) const;
    QVariant _activeLook(const WeighingContainerEntity &container, int role) const;

    QList<WeighingContainerEntity> _containers;
};
