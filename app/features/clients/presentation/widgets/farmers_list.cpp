#include "features/clients/presentation/widgets/farmers_list.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_theme.h"
#include "core/common/confirmation_dialog.h"
#include "core/common/loading_widget.h"
#include "features/clients/presentation/farmers_table_model.h"
#include "features/clients/presentation/widgets/farmer_form_dialog.h"
#include "core/utils/overloaded.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int actionsWidth = 96;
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

FarmersList::FarmersList(StateHolders holders, QWidget *parent) : QWidget(parent), _holders(std::move(holders))
{
    setObjectName(QStringLiteral("FarmersList"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(_buildHeading());
    layout->addWidget(_buildTable(), 1);

    const auto reload = [this] { _reload(); };
    reportOutcomes(*_holders.createFarmer, this, QStringLiteral("Producteur créé avec succès"), reload);
    reportOutcomes(*_holders.updateFarmer, this, QStringLiteral("Producteur modifié avec succès"), reload);
    reportOutcomes(*_holders.deleteFarmer, this, QStringLiteral("Producteur supprimé avec succès"), reload);
    _holders.getFarmers->observe(this, [this](const auto &) { _showFarmers(_holders.getFarmers->state()); });
    _reload();
}

QWidget *FarmersList::_buildHeading()
{
    auto *heading = new QWidget(this);
    auto *title = new AppLabel(QStringLiteral("Producteurs"), heading);
    title->setObjectName(QStringLiteral("farmersTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    auto *create = new AppPrimaryButton(QStringLiteral("Nouveau producteur"), QStringLiteral("add"),
                                        [this] { _openFarmerDialog(std::nullopt); }, heading);
    create->setObjectName(QStringLiteral("newFarmerButton"));
    auto *layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(create);
    return heading;
}

QTableView *FarmersList::_buildTable()
{
    _model = new FarmersTableModel(this);
    _table = new QTableView(this);
    _table->setObjectName(QStringLiteral("farmersTable"));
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

bool FarmersList::eventFilter(QObject *watched, QEvent *event)
{
    if (_table && watched == _table->viewport() && event->type() == QEvent::Resize) {
        _fitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

// Name, phone and address share the width 3:2:3; the actions column is fixed.
void FarmersList::_fitColumns()
{
    const int shared = qMax(0, _table->viewport()->width() - actionsWidth);
    const int name = shared * 3 / 8;
    const int phone = shared * 2 / 8;
    _table->setColumnWidth(FarmersTableModel::NameColumn, name);
    _table->setColumnWidth(FarmersTableModel::PhoneColumn, phone);
    _table->setColumnWidth(FarmersTableModel::AddressColumn, shared - name - phone);
    _table->setColumnWidth(FarmersTableModel::ActionsColumn, actionsWidth);
}

void FarmersList::_reload()
{
    _holders.getFarmers->call();
}

void FarmersList::_showFarmers(const GetFarmersState &state)
{
    const auto *success = std::get_if<GetFarmersSuccess>(&state);
    _showRows(success ? success->farmers : QList<FarmerEntity>());
    _body->swap(std::visit(Overloaded{[](const GetFarmersInitial &) -> QWidget * { return nullptr; },
                                      [](const GetFarmersLoading &) -> QWidget * {
                                          return new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor));
                                      },
                                      [this](const GetFarmersSuccess &loaded) { return loaded.farmers.isEmpty() ? _buildEmpty() : nullptr; },
                                      [this](const GetFarmersFailure &failed) { return _buildError(failed.failure.message()); }},
                           state));
}

void FarmersList::_showRows(const QList<FarmerEntity> &farmers)
{
    _model->setFarmers(farmers);
    for (int row = 0; row < _model->rowCount(); ++row) {
        _table->setIndexWidget(_model->index(row, FarmersTableModel::ActionsColumn), _buildActions(_model->farmerAt(row)));
    }
}

QWidget *FarmersList::_buildError(const QString &message)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("farmersError"));
    auto *text = new AppLabel(QStringLiteral("Erreur: ") + message, box);
    text->setObjectName(QStringLiteral("farmersErrorText"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(red));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *retry = new QPushButton(QStringLiteral("Réessayer"), box);
    retry->setObjectName(QStringLiteral("retryButton"));
    connect(retry, &QPushButton::clicked, this, &FarmersList::_reload);
    auto *layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch();
    return box;
}

QWidget *FarmersList::_buildEmpty()
{
    auto *empty = new AppLabel(QStringLiteral("Aucun producteur enregistré"));
    empty->setObjectName(QStringLiteral("farmersEmptyText"));
    empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return empty;
}

QWidget *FarmersList::_buildActions(const FarmerEntity &farmer)
{
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("farmerActions"));
    auto *edit = iconButton(QStringLiteral("edit"), QColor::fromRgba(AppTheme::primaryColor), QStringLiteral("Modifier"),
                            QStringLiteral("editFarmerButton"), actions);
    auto *remove = iconButton(QStringLiteral("delete"), QColor(red), QStringLiteral("Supprimer"), QStringLiteral("deleteFarmerButton"), actions);
    connect(edit, &QToolButton::clicked, this, [this, farmer] { _openFarmerDialog(farmer); });
    connect(remove, &QToolButton::clicked, this, [this, farmer] { _confirmDelete(farmer); });
    auto *layout = new QHBoxLayout(actions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(remove);
    layout->addStretch();
    return actions;
}

void FarmersList::_openFarmerDialog(std::optional<FarmerEntity> farmer)
{
    const bool isNew = !farmer.has_value();
    auto *dialog = new FarmerFormDialog(std::move(farmer), [this, isNew](FarmerEntity entity) {
        if (isNew) {
            _holders.createFarmer->call(std::move(entity));
        } else {
            _holders.updateFarmer->call(std::move(entity));
        }
    }, this);
    dialog->open();
}

void FarmersList::_confirmDelete(const FarmerEntity &farmer)
{
    auto *dialog = new ConfirmationDialog(QStringLiteral("Confirmer la suppression"),
                                          QStringLiteral("Voulez-vous vraiment supprimer \"%1\" ?").arg(farmer.name),
                                          QStringLiteral("Supprimer"), QStringLiteral("color: %1;").arg(red), this);
    const std::optional<qint64> id = farmer.id;
    connect(dialog, &QDialog::accepted, this, [this, id] {
        if (id) {
            _holders.deleteFarmer->call(*id);
        }
    });
    dialog->open();
}
