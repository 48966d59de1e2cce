/*
 * Shows the products in a table and runs their creation, editing and deletion. Writes go through
 * three cubits whose outcomes are announced as notices, and the list cubit is called again to
 * refresh the rows instead of patching them in place. Each state of the list cubit passes through
 * _showProducts, which updates the model first and then picks what the table body shows. The
 * dialogs work directly on the cubits held here.
 */
#include "features/products/presentation/widgets/product_infos_config.h"

#include "core/common/record_dialogs.h"
#include "core/common/record_list_heading.h"
#include "core/common/record_table_view.h"
#include "core/common/write_outcome_notices.h"
#include "core/utils/overloaded.h"
#include "features/products/presentation/products_table_model.h"
#include "features/products/presentation/widgets/product_form_dialog.h"

#include <QVBoxLayout>

namespace {
// Name, code, price and unit share the width 3:2:2:2; the tick and the actions have fixed widths.
const QList<RecordTableView::ColumnWidth> columnWidths = {{3, 0}, {2, 0}, {2, 0}, {2, 0}, {0, 72}, {0, 96}};
} // namespace

// Members are initialised in their declaration order, so the model exists by the time the table is
// built on it.
ProductInfosConfig::ProductInfosConfig(StateHolders holders, QWidget *parent)
    : QWidget(parent), _holders(std::move(holders)), _model(new ProductsTableModel(this)),
      _table(new RecordTableView(_model, columnWidths, QStringLiteral("products"), this))
{
    setObjectName(QStringLiteral("ProductInfosConfig"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(new RecordListHeading(QStringLiteral("Produits"), QStringLiteral("Nouveau Produit"),
                                            [this] { _openProductDialog(std::nullopt); },
                                            {QStringLiteral("productsTitle"), QStringLiteral("newProductButton")}, this));
    layout->addWidget(_table, 1);

    // The same reload is handed to all three write cubits, because the rows change only through a
    // fresh read of the list.
    const auto reload = [this] { _reload(); };
    showWriteOutcomes(*_holders.createProduct, this, QStringLiteral("Produit créé avec succès"), reload);
    showWriteOutcomes(*_holders.updateProduct, this, QStringLiteral("Produit modifié avec succès"), reload);
    showWriteOutcomes(*_holders.deleteProduct, this, QStringLiteral("Produit supprimé avec succès"), reload);
    // Observing starts before the first load, so that the loading state and the result of that
    // load reach the table.
    _holders.getProducts->observe(this, [this](const auto &) { _showProducts(_holders.getProducts->state()); });
    _reload();
}

void ProductInfosConfig::_reload()
{
    _holders.getProducts->call();
}

void ProductInfosConfig::_showProducts(const GetProductsState &state)
{
    const auto *success = std::get_if<GetProductsSuccess>(&state);
    // The rows are replaced in every state: anything but a success empties the model, so no old
    // products or buttons remain behind a loading or error display.
    _showRows(success ? success->products : QList<ProductEntity>());
    std::visit(Overloaded{[this](const GetProductsInitial &) { _table->showRows(); },
                          [this](const GetProductsLoading &) { _table->showLoading(); },
                          [this](const GetProductsSuccess &loaded) {
                              if (loaded.products.isEmpty()) {
                                  // A successful load without products gets its own message, which
                                  // keeps it distinct from a list still loading.
                                  _table->showEmpty(QStringLiteral("Aucun produit enregistré"));
                              } else {
                                  _table->showRows();
                              }
                          },
                          [this](const GetProductsFailure &failed) { _table->showError(failed.failure.message(), [this] { _reload(); }); }},
               state);
}

void ProductInfosConfig::_showRows(const QList<ProductEntity> &products)
{
    // The model has to be filled before the buttons are placed, since they are attached to indexes
    // of the new rows and a model reset invalidates earlier indexes.
    _model->setProducts(products);
    for (int row = 0; row < _model->rowCount(); ++row) {
        // The product is copied because the button callbacks outlast this loop, and a reference
        // into the model would dangle once the list is replaced.
        const ProductEntity product = _model->productAt(row);
        _table->setIndexWidget(_model->index(row, ProductsTableModel::ActionsColumn),
                               RecordTableView::rowActions(QStringLiteral("product"), [this, product] { _openProductDialog(product); },
                                                           [this, product] { _confirmDelete(product); }));
    }
}

void ProductInfosConfig::_openProductDialog(std::optional<ProductEntity> product)
{
    // Both write cubits are passed since the same form serves both cases: std::nullopt comes from
    // the "new" button, a product from a row's edit button.
    openRecordForm<ProductFormDialog>(std::move(product), *_holders.createProduct, *_holders.updateProduct, this);
}

void ProductInfosConfig::_confirmDelete(const ProductEntity &product)
{
    // The name in the question lets the user check which row was hit, while the deletion itself
    // goes by the id.
    confirmRecordDeletion(QStringLiteral("Voulez-vous vraiment supprimer le produit \"%1\" ?").arg(product.name), product.id,
                          *_holders.deleteProduct, this);
}
