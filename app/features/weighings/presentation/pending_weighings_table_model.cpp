/*
 * Turns a list of weighings into a flat, read-only table for a Qt view. setWeighings swaps the
 * whole list inside a model reset, and the view then pulls texts and fonts through data, which
 * picks a helper by role. The Column enum ties cells, fonts and header titles together.
 */
#include "features/weighings/presentation/pending_weighings_table_model.h"

// Weighing journal
#include "features/weighings/domain/entities/manual_weight_mark.h"

#include <QFont>
#include <QLocale>
#include <QStringList>

namespace {
const QString dash = QStringLiteral("-");

// An empty text counts as missing, so a cell does not look blank by accident.
QString textOrDash(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? *text : dash;
}
} // namespace

PendingWeighingsTableModel::PendingWeighingsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void PendingWeighingsTableModel::setWeighings(QList<WeighingEntity> weighings)
{
    // The swap must stay between begin and end, so that views drop indexes into the old list
    // before they read the new one.
    beginResetModel();
    _weighings = std::move(weighings);
    endResetModel();
}

int PendingWeighingsTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(_weighings.size());
}

int PendingWeighingsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PendingWeighingsTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects foreign and out-of-range indexes, so the row used below lies within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return _displayText(_weighings.at(index.row()), index.column());
    case Qt::FontRole:
        return _font(index.column());
    default:
        return {};
    }
}

QVariant PendingWeighingsTableModel::_displayText(const WeighingEntity &weighing, int column) const
{
    switch (column) {
    case CodeColumn:
        return weighing.weighingCode;
    case ClientColumn:
        return textOrDash(weighing.farmerName);
    case ProductColumn:
        return textOrDash(weighing.productName);
    case Weight1Column:
        // The parentheses make the unit follow both branches: 840 gives "840.0 kg", a missing
        // weight "- kg".
        return (weighing.weight1 ? QLocale::c().toString(*weighing.weight1, 'f', 1) : dash) + QStringLiteral(" kg")
               + ManualWeightMark::suffix(weighing.weight1Manual);
    case DateColumn:
        return weighing.weighingDate1 ? weighing.weighingDate1->toString(QStringLiteral("dd/MM HH:mm")) : dash;
    default:
        return {};
    }
}

QVariant PendingWeighingsTableModel::_font(int column) const
{
    // An empty value leaves the view's own font in use for the other columns.
    if (column != CodeColumn && column != Weight1Column) {
        return {};
    }
    QFont font;
    font.setWeight(column == CodeColumn ? QFont::Medium : QFont::Bold);
    return font;
}

QVariant PendingWeighingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The titles must stay in the order of the Column enum, since the section number is the index.
    static const QStringList titles = {QStringLiteral("Code"),    QStringLiteral("Client"), QStringLiteral("Produit"),
                                       QStringLiteral("Poids 1"), QStringLiteral("Date"),   QStringLiteral("Actions")};
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}
