#include "features/clients/presentation/widgets/farmers_list.h"

#include "core/common/app_icon.h"
#include "core/common/app_notice.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_theme.h"
#include "core/common/confirmation_dialog.h"
#include "core/common/loading_widget.h"
#include "core/dependencies/service_locator.h"
#include "features/clients/presentation/widgets/farmer_form_dialog.h"
#include "features/farmers/presentation/cubits/create_farmer_cubit.h"
#include "features/farmers/presentation/cubits/delete_farmer_cubit.h"
#include "features/farmers/presentation/cubits/get_farmers_cubit.h"
#include "features/farmers/presentation/cubits/update_farmer_cubit.h"

#include <QHBoxLayout>
#include "core/common/app_label.h"
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int actionsWidth = 96;
const QString red = QStringLiteral("#D32F2F");

// Name, phone and address share the width 3:2:3; the actions column is fixed.
QHBoxLayout *columnsLayout(QWidget *row, const QList<QWidget *> &cells)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    const int stretches[] = {3, 2, 3};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(cells.at(i), stretches[i]);
    }
    cells.at(3)->setFixedWidth(actionsWidth);
    layout->addWidget(cells.at(3));
    return layout;
}

QLabel *cell(const QString &text, QWidget *parent, const QString &objectName = QString())
{
    auto *label = new AppLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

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
template<typename Success, typename Failed, typename WriteCubit>
void reportOutcomes(WriteCubit *cubit, QWidget *screen, const QString &successText, std::function<void()> reload)
{
    QObject::connect(cubit, &CubitBase::stateChanged, screen, [cubit, screen, successText, reload] {
        if (cubit->template is<Success>()) {
            AppNotice::showSuccess(screen, successText);
            reload();
        } else if (const Failed *failed = cubit->template as<Failed>()) {
            AppNotice::showError(screen, QStringLiteral("Erreur: ") + failed->failure.message());
        }
    });
}
} // namespace

FarmersList::FarmersList(QWidget *parent)
    : QWidget(parent), _getFarmers(sl.get<GetFarmersCubit>()), _createFarmer(sl.get<CreateFarmerCubit>()),
      _updateFarmer(sl.get<UpdateFarmerCubit>()), _deleteFarmer(sl.get<DeleteFarmerCubit>())
{
    setObjectName(QStringLiteral("FarmersList"));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("farmersScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("farmersBody"));
    _bodyLayout = new QVBoxLayout(body);
    _bodyLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(_buildHeading());
    layout->addWidget(_buildColumnTitles());
    layout->addWidget(scroll, 1);

    const auto reload = [this] { _reload(); };
    reportOutcomes<CreateFarmerSuccess, CreateFarmerFailed>(_createFarmer.get(), this, QStringLiteral("Producteur créé avec succès"), reload);
    reportOutcomes<UpdateFarmerSuccess, UpdateFarmerFailed>(_updateFarmer.get(), this, QStringLiteral("Producteur modifié avec succès"), reload);
    reportOutcomes<DeleteFarmerSuccess, DeleteFarmerFailed>(_deleteFarmer.get(), this, QStringLiteral("Producteur supprimé avec succès"), reload);
    connect(_getFarmers.get(), &CubitBase::stateChanged, this, &FarmersList::_showFarmers);
    _reload();
}

FarmersList::~FarmersList()
{
    _getFarmers->close();
    _createFarmer->close();
    _updateFarmer->close();
    _deleteFarmer->close();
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

QWidget *FarmersList::_buildColumnTitles()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("farmersColumnTitles"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#farmersColumnTitles { background: %1; border-radius: 8px; } QLabel { font-weight: 600; }")
                              .arg(AppTheme::css(AppTheme::fieldBorder)));
    columnsLayout(header, {cell(QStringLiteral("Nom"), header), cell(QStringLiteral("Téléphone"), header),
                           cell(QStringLiteral("Adresse"), header), cell(QStringLiteral("Actions"), header)});
    return header;
}

void FarmersList::_reload()
{
    _getFarmers->call();
}

void FarmersList::_showFarmers()
{
    const GetFarmersState &state = _getFarmers->state();
    if (std::holds_alternative<GetFarmersLoading>(state)) {
        _setBody(new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor)));
    } else if (const auto *failure = std::get_if<GetFarmersFailure>(&state)) {
        _setBody(_buildError(failure->failure.message()));
    } else if (const auto *success = std::get_if<GetFarmersSuccess>(&state)) {
        _setBody(_buildRows(success->farmers));
    } else {
        _setBody(nullptr);
    }
}

void FarmersList::_setBody(QWidget *content)
{
    if (_bodyContent) {
        _bodyLayout->removeWidget(_bodyContent);
        _bodyContent->deleteLater();
    }
    _bodyContent = content;
    if (_bodyContent) {
        _bodyLayout->addWidget(_bodyContent);
        _bodyContent->show();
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

QWidget *FarmersList::_buildRows(const QList<FarmerEntity> &farmers)
{
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("farmersRows"));
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (farmers.isEmpty()) {
        auto *empty = new AppLabel(QStringLiteral("Aucun producteur enregistré"), rows);
        empty->setObjectName(QStringLiteral("farmersEmptyText"));
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty);
    }
    for (const FarmerEntity &farmer : farmers) {
        layout->addWidget(_buildRow(farmer));
    }
    layout->addStretch();
    return rows;
}

QWidget *FarmersList::_buildRow(const FarmerEntity &farmer)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("farmerRow"));
    auto *actions = new QWidget(row);
    auto *edit = iconButton(QStringLiteral("edit"), QColor::fromRgba(AppTheme::primaryColor), QStringLiteral("Modifier"),
                            QStringLiteral("editFarmerButton"), actions);
    auto *remove = iconButton(QStringLiteral("delete"), QColor(red), QStringLiteral("Supprimer"), QStringLiteral("deleteFarmerButton"), actions);
    connect(edit, &QToolButton::clicked, this, [this, farmer] { _openFarmerDialog(farmer); });
    connect(remove, &QToolButton::clicked, this, [this, farmer] { _confirmDelete(farmer); });
    auto *actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->addWidget(edit);
    actionsLayout->addWidget(remove);
    actionsLayout->addStretch();

    const QString missing = QStringLiteral("-");
    columnsLayout(row, {cell(farmer.name, row, QStringLiteral("farmerName")),
                        cell(farmer.phone.value_or(missing), row, QStringLiteral("farmerPhone")),
                        cell(farmer.address.value_or(missing), row, QStringLiteral("farmerAddress")), actions});
    return row;
}

void FarmersList::_openFarmerDialog(std::optional<FarmerEntity> farmer)
{
    const bool isNew = !farmer.has_value();
    auto *dialog = new FarmerFormDialog(std::move(farmer), [this, isNew](FarmerEntity entity) {
        if (isNew) {
            _createFarmer->call(std::move(entity));
        } else {
            _updateFarmer->call(std::move(entity));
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
            _deleteFarmer->call(*id);
        }
    });
    dialog->open();
}
