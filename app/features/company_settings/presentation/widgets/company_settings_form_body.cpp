/*
 * Builds the company details form and moves text between its inputs and a record. The _fields
 * table pairs each input with the entity member it edits, and placing, locking, filling and
 * reading the inputs all loop over that table. showRecord stores and displays a loaded record,
 * _save builds a new one from the inputs for the owner's callback, and _cancel restores the stored
 * one. Editing and saving are separate flags: the owner switches the saving flag around a save and
 * ends editing once it succeeds.
 */
#include "features/company_settings/presentation/widgets/company_settings_form_body.h"

#include "core/common/app_cancel_button.h"
#include "core/common/app_label.h"
#include "core/common/app_phone_input.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_text_input.h"
#include "core/common/app_theme.h"
#include "core/common/app_validation_button.h"
#include "core/common/loading_widget.h"
#include "core/constants/app_gaps.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Only a starting value for the AppTextInput constructor; fitToColumn lifts the width limits
// straight afterwards.
constexpr int initialFieldWidth = 320;

// Two fields share a row: each takes half of it, whatever width it was built with.
void fitToColumn(AppFormField *field)
{
    field->setMinimumWidth(0);
    // QWIDGETSIZE_MAX is Qt's default maximum, so setting it removes any upper limit set earlier.
    field->setMaximumWidth(QWIDGETSIZE_MAX);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
} // namespace

CompanySettingsFormBody::CompanySettingsFormBody(SaveAction onSave, QWidget *parent)
    : QWidget(parent), _onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("CompanySettingsFormBody"));
    // Created before the layout is filled, since it is inserted between the heading and the
    // fields. While hidden it takes up no room there.
    _savingIndicator = new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor), this);
    _savingIndicator->setObjectName(QStringLiteral("companySavingIndicator"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppGaps::large);
    layout->addWidget(_buildHeading());
    layout->addWidget(_savingIndicator);
    layout->addWidget(_buildFields());
    layout->addWidget(_buildButtons());
    // Takes the spare height at the bottom, so the rows above stay together at the top.
    layout->addStretch();

    // These two calls come last because they use the phone input, the edit button, the button row
    // and the validation button, which the builders above create.
    setSaving(false);
    setEditing(false);
}

QWidget *CompanySettingsFormBody::_buildHeading()
{
    auto *heading = new QWidget(this);
    auto *title = new AppLabel(QStringLiteral("Informations Entreprise"), heading);
    title->setObjectName(QStringLiteral("companyTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    _edit = new AppPrimaryButton(QStringLiteral("Modifier"), QStringLiteral("edit"), [this] { setEditing(true); }, heading);
    _edit->setObjectName(QStringLiteral("editCompanyButton"));
    auto *layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(_edit);
    return heading;
}

QWidget *CompanySettingsFormBody::_buildFields()
{
    auto *fields = new QWidget(this);
    // Creation order matches the grid order below, which is also the order Qt uses by default when
    // moving focus with the Tab key.
    _name = _textInput(QStringLiteral("Raison sociale"), QStringLiteral("companyNameInput"), fields);
    _phone = new AppPhoneInput(QStringLiteral("Telephone"), false, fields);
    _phone->setObjectName(QStringLiteral("companyPhoneInput"));
    fitToColumn(_phone);
    _poBox = _textInput(QStringLiteral("Boite postale"), QStringLiteral("companyPoBoxInput"), fields);
    _email = _textInput(QStringLiteral("Email"), QStringLiteral("companyEmailInput"), fields);
    _address = _textInput(QStringLiteral("Adresse"), QStringLiteral("companyAddressInput"), fields);
    _city = _textInput(QStringLiteral("Ville"), QStringLiteral("companyCityInput"), fields);
    _country = _textInput(QStringLiteral("Pays"), QStringLiteral("companyCountryInput"), fields);
    // The order here decides each input's place in the grid. A new text member of the entity needs
    // an entry in this table to be displayed, locked, filled and saved with the others.
    _fields = {{_name, &CompanySettingsEntity::name},       {_phone, &CompanySettingsEntity::phone},
               {_poBox, &CompanySettingsEntity::poBox},     {_email, &CompanySettingsEntity::email},
               {_address, &CompanySettingsEntity::address}, {_city, &CompanySettingsEntity::city},
               {_country, &CompanySettingsEntity::country}};

    // Two per row, left then right; the country is alone on the last row.
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(AppGaps::large);
    grid->setVerticalSpacing(AppGaps::large);
    for (int index = 0; index < _fields.size(); ++index) {
        // Index 3, the email, lands in row 1, column 1; index 6, the country, in row 3, column 0.
        // AlignTop keeps a field at the top of its cell when its neighbour is taller, and still
        // lets it fill the width.
        grid->addWidget(_fields.at(index).input, index / 2, index % 2, Qt::AlignTop);
    }
    // Equal stretch factors share the width evenly between the two columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return fields;
}

QWidget *CompanySettingsFormBody::_buildButtons()
{
    // Kept as a member so that setEditing can show or hide both buttons at once.
    _buttons = new QWidget(this);
    auto *cancel = new AppCancelButton(QStringLiteral("Annuler"), [this] { _cancel(); }, _buttons);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    _validate = new AppValidationButton([this] { _save(); }, true, QStringLiteral("Valider"), _buttons);
    _validate->setObjectName(QStringLiteral("saveButton"));
    auto *layout = new QHBoxLayout(_buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(cancel);
    layout->addSpacing(AppGaps::medium);
    layout->addWidget(_validate);
    return _buttons;
}

// Makes the plain text inputs; the phone has its own widget type and is set up separately in
// _buildFields.
AppFormField *CompanySettingsFormBody::_textInput(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *input = new AppTextInput(label, false, initialFieldWidth, parent);
    input->setObjectName(objectName);
    fitToColumn(input);
    return input;
}

void CompanySettingsFormBody::showRecord(const std::optional<CompanySettingsEntity> &record)
{
    // The kept record is replaced even by an empty one. A later save then carries no id and no
    // logo, and a cancel has nothing to restore.
    _kept = record;
    if (_kept) {
        _fill(*_kept);
    }
}

void CompanySettingsFormBody::setEditing(bool editing)
{
    _editing = editing;
    // std::as_const keeps the loop from detaching the implicitly shared QList.
    for (const Field &field : std::as_const(_fields)) {
        field.input->setInputEnabled(editing);
    }
    // Leaving edit mode, whether by cancelling or after a successful save, clears the phone's
    // error text so that it does not linger on the locked form.
    if (!editing) {
        _phone->setErrorText(QString());
    }
    // The edit button and the cancel and validation row replace each other: one is hidden whenever
    // the other is shown.
    _edit->setVisible(!editing);
    _buttons->setVisible(editing);
}

void CompanySettingsFormBody::setSaving(bool saving)
{
    _saving = saving;
    _savingIndicator->setVisible(saving);
    // The cancel button is not disabled here; _cancel itself ignores clicks while _saving is set.
    _validate->setEnabled(!saving);
}

void CompanySettingsFormBody::_fill(const CompanySettingsEntity &record)
{
    for (const Field &field : std::as_const(_fields)) {
        // The dot binds tighter than .*, so this reads the record member that field.value points
        // to.
        field.input->setText(record.*field.value);
    }
}

// The fields' texts trimmed, with the kept record's id and logo: the form cannot change the logo,
// and a save must not lose it.
CompanySettingsEntity CompanySettingsFormBody::_typedRecord() const
{
    // updatedAt is never filled in here, and without a kept record the id and the logo stay empty
    // as well.
    CompanySettingsEntity record;
    if (_kept) {
        record.id = _kept->id;
        record.logoPath = _kept->logoPath;
    }
    for (const Field &field : std::as_const(_fields)) {
        // Inner spaces are kept: "  12 Main Street " becomes "12 Main Street".
        record.*field.value = field.input->text().trimmed();
    }
    return record;
}

void CompanySettingsFormBody::_save()
{
    // _saving is tested first, so a click during a running save does not validate the phone again.
    // A failed phone check leaves the form in edit mode with its text untouched.
    if (_saving || !_phone->validate()) {
        return;
    }
    // _saving is not set here: the owner does that through setSaving once the save reports that it
    // is loading.
    _onSave(_typedRecord());
}

void CompanySettingsFormBody::_cancel()
{
    // Cancelling during a save would lock the form on the old values while the new ones may still
    // be stored.
    if (_saving) {
        return;
    }
    // Without a kept record the inputs keep what was typed, and the form is only locked.
    if (_kept) {
        _fill(*_kept);
    }
    setEditing(false);
}
