/*
 * Presents a list of containers to Qt views as a flat, read-only table. A new list replaces the
 * old one inside a model reset; after that, views ask for cells through data, which checks the
 * index and then answers by role, with text for any column and with colour and wording for the
 * active column. The Column enum sets the order that the texts and the header titles must both
 * follow.
 */
#include "features/weighing_containers/presentation/weighing_containers_table_model.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

namespace {
const QColor green(0x38, 0x8E, 0x3C);
const QColor red(0xD3, 0x2F, 0x2F);
} // namespace

WeighingContainersTableModel::WeighingContainersTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void WeighingContainersTableModel::setContainers(QList<WeighingContainerEntity> containers)
{
    // The list may only change between these two calls. They make attached views drop what they
    // hold about the old rows and ask again; without them a view could request rows that no longer
    // exist.
    beginResetModel();
    _containers = std::move(containers);
    endResetModel();
}

int WeighingContainersTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a table; only the root has rows.
    return parent.isValid() ? 0 : int(_containers.size());
}

int WeighingContainersTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WeighingContainersTableModel::data(const QModelIndex &index, int role) const
{
    // checkIndex also rejects a row or column outside the current counts, so the at() below stays
    // in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const WeighingContainerEntity &container = _containers.at(index.row());
    if (role == Qt::DisplayRole) {
        return _text(container, index.column());
    }
    if (index.column() == ActiveColumn) {
        return _activeLook(container, role);
    }
    return {};
}

QVariant WeighingContainersTableModel::_text(const WeighingContainerEntity &container, int column) const
{
    switch (column) {
    case NameColumn:
        return container.name;
    case DescriptionColumn:
        return container.description.value_or(QStringLiteral("-"));
    case TareColumn:
        // Fixed notation with two decimals, so 12.5 reads "12.50" and 0.004 reads "0.00".
        return QString::number(container.tareWeight, 'f', 2);
    case ActiveColumn:
        return container.isActive ? activeMark : inactiveMark;
    default:
        return {};
    }
}

QVariant WeighingContainersTableModel::_activeLook(const WeighingContainerEntity &container, int role) const
{
    switch (role) {
    case Qt::ForegroundRole:
        return QBrush(container.isActive ? green : red);
    case Qt::ToolTipRole:
    // The cell's text is only a tick or a cross, so the tooltip and screen readers get the state
    // as a word.
    case Qt::AccessibleTextRole:
        return container.isActive ? QStringLiteral("Actif") : QStringLiteral("Inactif");
    default:
        return {};
    }
}

QVariant WeighingContainersTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const QStringList titles = {QStringLiteral("Nom"), QStringLiteral("Description"), QStringLiteral("Tare (kg)"),
                                       QStringLiteral("Actif"), QStringLiteral("Actions")};
    // A section outside the five titles gives an empty value instead of an out-of-range access. A
    // new column needs its title at the matching position in the list.
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}
