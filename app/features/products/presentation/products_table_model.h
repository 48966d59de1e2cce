#pragma once

#include "features/products/domain/entities/product_entity.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

// The products of the "Produits" tab, one row each in the order given: the name, the code or "-",
// the unit price with two decimals or "-", the unit, a green tick for an active product or a red
// cross for an inactive one, and an actions column that holds no data (the view puts the edit and
// delete buttons there). Every text is plain text, shown as written.
class ProductsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, CodeColumn, UnitPriceColumn, UnitColumn, ActiveColumn, ActionsColumn, ColumnCount };
    static constexpr QRgb activeColor = 0xFF2E7D32;
    static constexpr QRgb inactiveColor = 0xFFD32F2F;

    explicit ProductsTableModel(QObject *parent = nullptr);

    // Replaces every row by the given products.
    void setProducts(QList<ProductEntity> products);
    const ProductEntity &productAt(int row) const { return _products.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "1500.00" for 1500, "-" for no price.
    static QString priceText(const std::optional<double> &price);

private:
    QVariant _displayText(const ProductEntity &product, int column) const;

    QList<ProductEntity> _products;
};
