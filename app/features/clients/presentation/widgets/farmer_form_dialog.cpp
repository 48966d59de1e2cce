#include "features/clients/presentation/widgets/farmer_form_dialog.h"

#include "core/common/app_cancel_button.h"
#include "core/common/app_notice.h"
#include "core/common/app_text_input.h"
#include "core/common/app_theme.h"
#include "core/common/app_validation_button.h"
#include "core/constants/app_gaps.h"

#include <QHBoxLayout>
#include "core/common/app_label.h"
#include <QVBoxLayout>

namespace {
constexpr int margin = 24;

std::optional<QString> trimmedOrAbsent(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}
} // namespace

FarmerFormDialog::FarmerFormDialog(std::optional<FarmerEntity> farmer, SaveAction onSave, QWidget *parent)
    : QDialog(parent), _farmer(std::move(farmer)), _onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("FarmerFormDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedWidth(dialogWidth);
    const bool editing = _farmer.has_value();
    const QString title = editing ? QStringLiteral("Modifier le producteur") : QStringLiteral("Nouveau producteur");
    setWindowTitle(title);

    auto *heading = new AppLabel(title, this);
    heading->setObjectName(QStringLiteral("farmerDialogTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));

    const int fieldWidth = dialogWidth - 2 * margin;
    _name = new AppTextInput(QStringLiteral("Nom *"), true, fieldWidth, this);
    _name->setObjectName(QStringLiteral("farmerNameInput"));
    _phone = new AppTextInput(QStringLiteral("Téléphone"), true, fieldWidth, this);
    _phone->setObjectName(QStringLiteral("farmerPhoneInput"));
    _address = new AppTextInput(QStringLiteral("Adresse"), true, fieldWidth, this);
    _address->setObjectName(QStringLiteral("farmerAddressInput"));
    if (editing) {
        _name->setText(_farmer->name);
        _phone->setText(_farmer->phone.value_or(QString()));
        _address->setText(_farmer->address.value_or(QString()));
    }

    auto *cancel = new AppCancelButton(QStringLiteral("Annuler"), [this] { reject(); }, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *save = new AppValidationButton([this] { _save(); }, true, editing ? QStringLiteral("Modifier") : QStringLiteral("Créer"), this);
    save->setObjectName(QStringLiteral("saveButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addSpacing(AppGaps::medium);
    buttons->addWidget(save);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(AppGaps::large);
    layout->addWidget(heading);
    layout->addWidget(_name);
    layout->addWidget(_phone);
    layout->addWidget(_address);
    layout->addLayout(buttons);
}

FarmerEntity FarmerFormDialog::buildEntity(const std::optional<FarmerEntity> &farmer, const QString &name,
                                           const QString &phone, const QString &address)
{
    FarmerEntity entity;
    if (farmer) {
        entity.id = farmer->id;
        entity.remoteId = farmer->remoteId;
        entity.syncStatus = farmer->syncStatus;
        entity.createdAt = farmer->createdAt;
        entity.updatedAt = farmer->updatedAt;
    }
    entity.name = name.trimmed();
    entity.phone = trimmedOrAbsent(phone);
    entity.address = trimmedOrAbsent(address);
    return entity;
}

void FarmerFormDialog::_save()
{
    if (_name->text().trimmed().isEmpty()) {
        AppNotice::showError(this, QStringLiteral("Le nom est requis"));
        return;
    }
    _onSave(buildEntity(_farmer, _name->text(), _phone->text(), _address->text()));
    accept();
}
