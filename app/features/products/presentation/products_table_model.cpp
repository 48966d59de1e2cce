/*
 * Presents a list of products to a Qt view as a read-only table. The list is replaced as a whole
 * through setProducts, and the view then asks for counts, titles and cell values, which are worked
 * out from the entities on each request. The column enum ties cells and titles together.
 */
#include "features/products/presentation/products_table_model.h"

#include <QColor>
#include <QLocale>
#include <QStringList>

namespace {
const QString dash = QStringLiteral("-");
} // namespace

ProductsTableModel::ProductsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void ProductsTableModel::setProducts(QList<ProductEntity> products)
{
    // The list may change only between these two calls, since attached views drop their old
    // indexes on the reset and read everything again.
    beginResetModel();
    _products = std::move(products);
    endResetModel();
}

int ProductsTableModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children in a table, so a valid parent yields zero.
    return parent.isValid() ? 0 : int(_products.size());
}

int ProductsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ProductsTableModel::priceText(const std::optional<double> &price)
{
    // The C locale keeps the point as decimal separator whatever the system language: 12.5 gives
    // "12.50".
    return price ? QLocale::c().toString(*price, 'f', 2) : dash;
}

QVariant ProductsTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, foreign and out-of-range indexes, so the row lookup below stays within the
    // list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ProductEntity &product = _products.at(index.row());
    const bool activeCell = index.column() == ActiveColumn;
    switch (role) {
    case Qt::DisplayRole:
        return _displayText(product, index.column());
    case Qt::ForegroundRole:
        return activeCell ? QVariant(QColor::fromRgba(product.isActive ? activeColor : inactiveColor)) : QVariant();
    // Gives assistive tools a word where the cell itself shows only a sign.
    case Qt::AccessibleTextRole:
        return activeCell ? QVariant(product.isActive ? QStringLiteral("Actif") : QStringLiteral("Inactif")) : QVariant();
    default:
        return {};
    }
}

QVariant ProductsTableModel::_displayText(const ProductEntity &product, int column) const
{
    switch (column) {
    case NameColumn:
        return product.name;
    case CodeColumn:
        return product.code.value_or(dash);
    case UnitPriceColumn:
        return priceText(product.unitPrice);
    case UnitColumn:
        return product.unit;
    case ActiveColumn:
        return product.isActive ? QStringLiteral("✓") : QStringLiteral("✗");
    // The actions column ends up here and yields no text.
    default:
        return {};
    }
}

QVariant ProductsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // Titles are looked up by section number, so they have to stay in the order of the Column
    // enum: section 4 is ActiveColumn and gives "Actif".
    static const QStringList titles = {QStringLiteral("Nom"),   QStringLiteral("Code"),  QStringLiteral("Prix unitaire"),
                                       QStringLiteral("Unité"), QStringLiteral("Actif"), QStringLiteral("Actions")};
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}
