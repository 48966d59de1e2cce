#include "features/weighing_containers/presentation/widgets/weighing_containers_config.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_theme.h"
#include "core/common/confirmation_dialog.h"
#include "core/common/loading_widget.h"
#include "core/utils/overloaded.h"
#include "features/weighing_containers/presentation/weighing_containers_table_model.h"
#include "features/weighing_containers/presentation/widgets/weighing_container_form_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int actionsWidth = 96;
constexpr int activeWidth = 80;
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

WeighingContainersConfig::WeighingContainersConfig(StateHolders holders, QWidget *parent)
    : QWidget(parent), _holders(std::move(holders))
{
    setObjectName(QStringLiteral("WeighingContainersConfig"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(_buildHeading());
    layout->addWidget(_buildTable(), 1);

    const auto reload = [this] { _reload(); };
    reportOutcomes(*_holders.createContainer, this, QStringLiteral("Contenant cree avec succes"), reload);
    reportOutcomes(*_holders.updateContainer, this, QStringLiteral("Contenant modifie avec succes"), reload);
    reportOutcomes(*_holders.deleteContainer, this, QStringLiteral("Contenant supprime avec succes"), reload);
    _holders.getContainers->observe(this, [this](const auto &) { _showContainers(_holders.getContainers->state()); });
    _reload();
}

QWidget *WeighingContainersConfig::_buildHeading()
{
    auto *heading = new QWidget(this);
    auto *title = new AppLabel(QStringLiteral("Contenants de Pesee"), heading);
    title->setObjectName(QStringLiteral("containersTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    auto *create = new AppPrimaryButton(QStringLiteral("Nouveau Contenant"), QStringLiteral("add"),
                                        [this] { _openContainerDialog(std::nullopt); }, heading);
    create->setObjectName(QStringLiteral("newContainerButton"));
    auto *layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(create);
    return heading;
}

QTableView *WeighingContainersConfig::_buildTable()
{
    _model = new WeighingContainersTableModel(this);
    _table = new QTableView(this);
    _table->setObjectName(QStringLiteral("containersTable"));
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
    // Titles and cells start 16 px into their column; a minimum row height gives the rows their room.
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

bool WeighingContainersConfig::eventFilter(QObject *watched, QEvent *event)
{
    if (_table && watched == _table->viewport() && event->type() == QEvent::Resize) {
        _fitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

// Name, description and tare share the width 3:4:2; the active and actions columns are fixed.
void WeighingContainersConfig::_fitColumns()
{
    const int shared = qMax(0, _table->viewport()->width() - activeWidth - actionsWidth);
    const int name = shared * 3 / 9;
    const int description = shared * 4 / 9;
    _table->setColumnWidth(WeighingContainersTableModel::NameColumn, name);
    _table->setColumnWidth(WeighingContainersTableModel::DescriptionColumn, description);
    _table->setColumnWidth(WeighingContainersTableModel::TareColumn, shared - name - description);
    _table->setColumnWidth(WeighingContainersTableModel::ActiveColumn, activeWidth);
    _table->setColumnWidth(WeighingContainersTableModel::ActionsColumn, actionsWidth);
}

void WeighingContainersConfig::_reload()
{
    _holders.getContainers->call();
}

void WeighingContainersConfig::_showContainers(const GetWeighingContainersState &state)
{
    const auto *success = std::get_if<GetWeighingContainersSuccess>(&state);
    _showRows(success ? success->containers : QList<WeighingContainerEntity>());
    _body->swap(std::visit(Overloaded{[](const GetWeighingContainersInitial &) -> QWidget * { return nullptr; },
                                      [](const GetWeighingContainersLoading &) -> QWidget * {
                                          return new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor));
                                      },
                                      [this](const GetWeighingContainersSuccess &loaded) {
                                          return loaded.containers.isEmpty() ? _buildEmpty() : nullptr;
                                      },
                                      [this](const GetWeighingContainersFailure &failed) { return _buildError(failed.failure.message()); }},
                           state));
}

void WeighingContainersConfig::_showRows(const QList<WeighingContainerEntity> &containers)
{
    _model->setContainers(containers);
    for (int row = 0; row < _model->rowCount(); ++row) {
        _table->setIndexWidget(_model->index(row, WeighingContainersTableModel::ActionsColumn), _buildActions(_model->containerAt(row)));
    }
}

QWidget *WeighingContainersConfig::_buildError(const QString &message)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("containersError"));
    auto *text = new AppLabel(QStringLiteral("Erreur: ") + message, box);
    text->setObjectName(QStringLiteral("containersErrorText"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(red));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    auto *retry = new QPushButton(QStringLiteral("Reessayer"), box);
    retry->setObjectName(QStringLiteral("retryButton"));
    connect(retry, &QPushButton::clicked, this, &WeighingContainersConfig::_reload);
    auto *layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(text);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch();
    return box;
}

QWidget *WeighingContainersConfig::_buildEmpty()
{
    auto *empty = new AppLabel(QStringLiteral("Aucun contenant enregistre"));
    empty->setObjectName(QStringLiteral("containersEmptyText"));
    empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return empty;
}

QWidget *WeighingContainersConfig::_buildActions(const WeighingContainerEntity &container)
{
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("containerActions"));
    auto *edit = iconButton(QStringLiteral("edit"), QColor::fromRgba(AppTheme::primaryColor), QStringLiteral("Modifier"),
                            QStringLiteral("editContainerButton"), actions);
    auto *remove = iconButton(QStringLiteral("delete"), QColor(red), QStringLiteral("Supprimer"), QStringLiteral("deleteContainerButton"), actions);
    connect(edit, &QToolButton::clicked, this, [this, container] { _openContainerDialog(container); });
    connect(remove, &QToolButton::clicked, this, [this, container] { _confirmDelete(container); });
    auto *layout = new QHBoxLayout(actions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(remove);
    layout->addStretch();
    return actions;
}

void WeighingContainersConfig::_openContainerDialog(std::optional<WeighingContainerEntity> container)
{
    const bool isNew = !container.has_value();
    auto *dialog = new WeighingContainerFormDialog(std::move(container), [this, isNew](WeighingContainerEntity entity) {
        if (isNew) {
            _holders.createContainer->call(std::move(entity));
        } else {
            _holders.updateContainer->call(std::move(entity));
        }
    }, this);
    dialog->open();
}

void WeighingContainersConfig::_confirmDelete(const WeighingContainerEntity &container)
{
    auto *dialog = new ConfirmationDialog(QStringLiteral("Confirmer la suppression"),
                                          QStringLiteral("Voulez-vous vraiment supprimer le contenant \"%1\" ?").arg(container.name),
                                          QStringLiteral("Supprimer"), QStringLiteral("color: %1;").arg(red), this);
    const std::optional<qint64> id = container.id;
    connect(dialog, &QDialog::accepted, this, [this, id] {
        if (id) {
            _holders.deleteContainer->call(*id);
        }
    });
    dialog->open();
}
