/*
 * Builds a three-field producer form, blank for a new record and filled in for an existing one.
 * Saving checks the name, turns the texts into a record through buildEntity(), hands it to the
 * save action and accepts the dialog.
 */
#include "features/clients/presentation/widgets/farmer_form_dialog.h"

#include "core/common/app_notice.h"
#include "core/common/app_text_input.h"
#include "core/utils/optional_text.h"

FarmerFormDialog::FarmerFormDialog(std::optional<FarmerEntity> farmer, SaveAction onSave, QWidget *parent)
    : RecordFormDialog(QStringLiteral("FarmerFormDialog"),
                       farmer ? QStringLiteral("Modifier le producteur") : QStringLiteral("Nouveau producteur"),
                       QStringLiteral("farmerDialogTitle"), parent),
      _farmer(std::move(farmer)), _onSave(std::move(onSave))
{
    // `farmer` has been moved from by now, so the member is read. The base class is initialised
    // before the members and could still test the parameter for its title.
    const bool editing = _farmer.has_value();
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
    setFields({_name, _phone, _address}, editing ? QStringLiteral("Modifier") : QStringLiteral("Créer"), [this] { _save(); });
}

FarmerEntity FarmerFormDialog::buildEntity(const std::optional<FarmerEntity> &farmer, const QString &name,
                                           const QString &phone, const QString &address)
{
    FarmerEntity entity;
    // These fields have no input in the form, so an edit must copy them or the saved record would
    // lose its identity. The old updatedAt is carried over too, not renewed here.
    if (farmer) {
        entity.id = farmer->id;
        entity.remoteId = farmer->remoteId;
        entity.syncStatus = farmer->syncStatus;
        entity.createdAt = farmer->createdAt;
        entity.updatedAt = farmer->updatedAt;
    }
    entity.name = name.trimmed();
    // The form shows an absent phone as an empty input; this turns blank back into absent, so
    // saving an untouched form does not store an empty text.
    entity.phone = trimmedOrAbsent(phone);
    entity.address = trimmedOrAbsent(address);
    return entity;
}

void FarmerFormDialog::_save()
{
    // A name of spaces alone counts as missing. The dialog then stays open and the save action is
    // not called.
    if (_name->text().trimmed().isEmpty()) {
        AppNotice::showError(this, QStringLiteral("Le nom est requis"));
        return;
    }
    _onSave(buildEntity(_farmer, _name->text(), _phone->text(), _address->text()));
    accept();
}
