#pragma once

#include "features/products/presentation/cubits/create_product_cubit.h"
#include "features/products/presentation/cubits/delete_product_cubit.h"
#include "features/products/presentation/cubits/get_products_cubit.h"
#include "features/products/presentation/cubits/update_product_cubit.h"

#include <QWidget>

#include <memory>
#include <optional>

class ProductsTableModel;
class RecordTableView;

// The "Produits" settings tab: the products with their "new", edit and delete actions. It owns its
// four state holders (they close when it goes away) and loads the list as soon as it is built. The
// products are rows of a ProductsTableModel shown by a table whose header holds the column titles;
// while the list loads, has failed or is empty, the table's body shows that state instead of rows.
class ProductInfosConfig : public QWidget {
    Q_OBJECT
public:
    struct StateHolders {
        std::shared_ptr<GetProductsCubit> getProducts;
        std::shared_ptr<CreateProductCubit> createProduct;
        std::shared_ptr<UpdateProductCubit> updateProduct;
        std::shared_ptr<DeleteProductCubit> deleteProduct;
    };

    explicit ProductInfosConfig(StateHolders holders, QWidget *parent = nullptr);

    GetProductsCubit *getProductsCubit() const { return _holders.getProducts.get(); }

private:
    void _showProducts(const GetProductsState &state);
    void _showRows(const QList<ProductEntity> &products);
    void _openProductDialog(std::optional<ProductEntity> product);
    void _confirmDelete(const ProductEntity &product);
    void _reload();

    StateHolders _holders;
    ProductsTableModel *_model;
    RecordTableView *_table;
};
