#include "features/products/presentation/widgets/product_infos_config.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_theme.h"
#include "core/common/confirmation_dialog.h"
#include "core/common/loading_widget.h"
#include "core/utils/overloaded.h"
#include "features/products/presentation/products_table_model.h"
#include "features/products/presentation/widgets/product_form_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int actionsWidth = 96;
constexpr int activeWidth = 72;
constexpr int rowHeight = 40;
const QString red = QStringLiteral("#D32F2F");

QToolButton *iconButton(const QString &icon, QColor color, const QString &tooltip, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(AppIcon::icon(icon, color, 20));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Reports the outcome of a create, update or delete and reloads the list after a success.
template<typename WriteCubit>
void reportOutcomes(WriteCubit &cubit, QWidget *screen, const QString &successText, std::function<void()> reload)
{
    cubit.observe(screen, Overloaded{[](const typename WriteCubit::Initial &) {}, [](const typename WriteCubit::Loading &) {},
                                     [screen, successText, reload](const typename WriteCubit::Success &) {
                                         AppNotice::showSuccess(screen, successText);
                                         reload();
                                     },
                                     [screen](const typename WriteCubit::Failed &failed) {
                                         AppNotice::showError(screen, QStringLiteral("Erreur: ") + failed.failure.message());
                                     }});
}
} // namespace

ProductInfosConfig::ProductInfosConfig(StateHolders holders, QWidget *parent) : QWidget(parent), _holders(std::move(holders))
{
    setObjectName(QStringLiteral("ProductInfosConfig"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(_buildHeading());
    layout->addWidget(_buildTable(), 1);

    const auto reload = [this] { _reload(); };
    reportOutcomes(*_holders.createProduct, this, QStringLiteral("Produit créé avec succès"), reload);
    reportOutcomes(*_holders.updateProduct, this, QStringLiteral("Produit modifié avec succès"), reload);
    reportOutcomes(*_holders.deleteProduct, this, QStringLiteral("Produit supprimé avec succès"), reload);
    _holders.getProducts->observe(this, [this](const auto &) { _showProducts(_holders.getProducts->state()); });
    _reload();
}

QWidget *ProductInfosConfig::_buildHeading()
{
    auto *heading = new QWidget(this);
    auto *title = new AppLabel(QStringLiteral("Produits"), heading);
    title->setObjectName(QStringLiteral("productsTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    auto *create = new AppPrimaryButton(QStringLiteral("Nouveau Produit"), QStringLiteral("add"),
                                        [this] { _openProductDialog(std::nullopt); }, heading);
    create->setObjectName(QStringLiteral("newProductButton"));
    auto *layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(create);
    return heading;
}

QTableView *ProductInfosConfig::_buildTable()
{
    _model = new ProductsTableModel(this);
    _table = new QTableView(this);
    _table->setObjectName(QStringLiteral("productsTable"));
    _table->setModel(_model);
    _table->setFrameShape(QFrame::NoFrame);
    _table->setShowGrid(false);
    _table->setWordWrap(true);
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setFocusPolicy(Qt::NoFocus);
    _table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _table->verticalHeader()->hide();
    _table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _table->verticalHeader()->setMinimumSectionSize(rowHeight);
    QHeaderView *titles = _table->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setHighlightSections(false);
    // Titles and cells start 16 px into their column. The cells get no vertical padding: the
    // delegate would take it from the height of the action buttons; a minimum row height does it.
    _table->setStyleSheet(QStringLiteral("QTableView { background: transparent; }"
                                         "QTableView::item { border: none; padding: 0px 13px; }"
                                         "QHeaderView { background: %1; border-radius: 8px; }"
                                         "QHeaderView::section { background: transparent; border: none; padding: 8px 16px;"
                                         " font-weight: 600; color: palette(window-text); }")
                              .arg(AppTheme::css(AppTheme::fieldBorder)));
    auto *bodyLayout = new QVBoxLayout(_table->viewport());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    _body.emplace(bodyLayout);
    _table->viewport()->installEventFilter(this);
    return _table;
}

bool ProductInfosConfig::eventFilter(QObject *watched, QEvent *event)
{
    if (_table && watched == _table->viewport() && event->type() == QEvent::Resize) {
        _fitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

// Name, code, price and unit share the width 3:2:2:2; the tick and the actions have fixed widths.
void ProductInfosConfig::_fitColumns()
{
    const int shared = qMax(0, _table->viewport()->width() - activeWidth - actionsWidth);
    const int name = shared * 3 / 9;
    const int other = shared * 2 / 9;
    _table->setColumnWidth(ProductsTableModel::NameColumn, name);
    _table->setColumnWidth(ProductsTableModel::CodeColumn, other);
    _table->setColumnWidth(ProductsTableModel::UnitPriceColumn, other);
    _table->setColumnWidth(ProductsTableModel::UnitColumn, shared - name - 2 * other);
    _table->setColumnWidth(ProductsTableModel::ActiveColumn, activeWidth);
    _table->setColumnWidth(ProductsTableModel::ActionsColumn, actionsWidth);
}

void ProductInfosConfig::_reload()
{
    _holders.getProducts->call();
}

void ProductInfosConfig::_showProducts(const GetProductsState &state)
{
    const auto *success = std::get_if<GetProductsSuccess>(&state);
    _showRows(success ? success->products : QList<ProductEntity>());
    _body->swap(std::visit(Overloaded{[](const GetProductsInitial &) -> QWidget * { return nullptr; },
                                      [](const GetProductsLoading &) -> QWidget * {
                                          return new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor));
                                      },
                                      [this](const GetProductsSuccess &loaded) { return loaded.products.isEmpty() ? _buildEmpty() : nullptr; },
                                      [this](const GetProductsFailure &failed) { return _buildError(failed.failure.message()); }},
                           state));
}

void ProductInfosConfig::_showRows(const QList<ProductEntity> &products)
{
    _model->setProducts(products);
    for (int row = 0; row < _model->rowCount(); ++row) {
        _table->setIndexWidget(_model->index(row, ProductsTableModel::ActionsColumn), _buildActions(_model->productAt(row)));
    }
}

QWidget *ProductInfosConfig::_buildError(const QString &message)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("productsError"));
    auto *text = new AppLabel(QStringLiteral("Erreur: ") + message, box);
    text->setObjectName(QStringLiteral("productsErrorText"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(red));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *retry = new QPushButton(QStringLiteral("Réessayer"), box);
    retry->setObjectName(QStringLiteral("retryButton"));
    connect(retry, &QPushButton::clicked, this, &ProductInfosConfig::_reload);
    auto *layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch();
    return box;
}

QWidget *ProductInfosConfig::_buildEmpty()
{
    auto *empty = new AppLabel(QStringLiteral("Aucun produit enregistré"));
    empty->setObjectName(QStringLiteral("productsEmptyText"));
    empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return empty;
}

QWidget *ProductInfosConfig::_buildActions(const ProductEntity &product)
{
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("productActions"));
    auto *edit = iconButton(QStringLiteral("edit"), QColor::fromRgba(AppTheme::primaryColor), QStringLiteral("Modifier"),
                            QStringLiteral("editProductButton"), actions);
    auto *remove = iconButton(QStringLiteral("delete"), QColor(red), QStringLiteral("Supprimer"), QStringLiteral("deleteProductButton"), actions);
    connect(edit, &QToolButton::clicked, this, [this, product] { _openProductDialog(product); });
    connect(remove, &QToolButton::clicked, this, [this, product] { _confirmDelete(product); });
    auto *layout = new QHBoxLayout(actions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(remove);
    layout->addStretch();
    return actions;
}

void ProductInfosConfig::_openProductDialog(std::optional<ProductEntity> product)
{
    const bool isNew = !product.has_value();
    auto *dialog = new ProductFormDialog(std::move(product), [this, isNew](ProductEntity entity) {
        if (isNew) {
            _holders.createProduct->call(std::move(entity));
        } else {
            _holders.updateProduct->call(std::move(entity));
        }
    }, this);
    dialog->open();
}

void ProductInfosConfig::_confirmDelete(const ProductEntity &product)
{
    auto *dialog = new ConfirmationDialog(QStringLiteral("Confirmer la suppression"),
                                          QStringLiteral("Voulez-vous vraiment supprimer le produit \"%1\" ?").arg(product.name),
                                          QStringLiteral("Supprimer"), QStringLiteral("color: %1;").arg(red), this);
    const std::optional<qint64> id = product.id;
    connect(dialog, &QDialog::accepted, this, [this, id] {
        if (id) {
            _holders.deleteProduct->call(*id);
        }
    });
    dialog->open();
}
