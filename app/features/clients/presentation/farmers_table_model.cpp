/*
 * Serves a list of producers to a view as a flat, read-only table with text for the display role
 * alone. setFarmers() replaces the whole list inside a model reset, and the other methods answer
 * from that list.
 */
#include "features/clients/presentation/farmers_table_model.h"

#include <QStringList>

namespace {
// Only an absent value becomes a dash; a text that is present but empty stays empty.
QString orDash(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("-"));
}
} // namespace

FarmersTableModel::FarmersTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void FarmersTableModel::setFarmers(QList<FarmerEntity> farmers)
{
    beginResetModel();
    _farmers = std::move(farmers);
    endResetModel();
}

int FarmersTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(_farmers.size());
}

int FarmersTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FarmersTableModel::data(const QModelIndex &index, int role) const
{
    // Indexes outside the current rows and columns stop here, which the unconditional
    // at(index.row()) below relies on.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const FarmerEntity &farmer = _farmers.at(index.row());
    switch (index.column()) {
    case NameColumn:
        return farmer.name;
    case PhoneColumn:
        return orDash(farmer.phone);
    case AddressColumn:
        return orDash(farmer.address);
    default:
        return {};
    }
}

QVariant FarmersTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const QStringList titles = {QStringLiteral("Nom"), QStringLiteral("Téléphone"), QStringLiteral("Adresse"),
                                       QStringLiteral("Actions")};
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}
