#pragma once

#include "features/company_settings/domain/entities/company_settings_entity.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AppFormField;
class AppPhoneInput;
class AppPrimaryButton;
class AppValidationButton;
class LoadingWidget;

// The company details as a form: read-only until "Modifier", then editable with "Annuler" and
// "Valider". It keeps the last record loaded, so that cancelling brings its values back and a save
// carries its id and logo over (the form has no logo field). Saving itself is the owner's: the
// body hands the record built from the fields to its save action.
class CompanySettingsFormBody : public QWidget {
    Q_OBJECT
public:
    using SaveAction = std::function<void(CompanySettingsEntity)>;

    explicit CompanySettingsFormBody(SaveAction onSave, QWidget *parent = nullptr);

    // Keeps the record and shows its values; with none, the fields keep their text.
    void showRecord(const std::optional<CompanySettingsEntity> &record);
    const std::optional<CompanySettingsEntity> &keptRecord() const { return _kept; }

    void setEditing(bool editing);
    bool isEditing() const { return _editing; }

    // While a save runs: the busy animation shows, "Valider" is disabled and "Annuler" does nothing.
    void setSaving(bool saving);
    bool isSaving() const { return _saving; }

    AppFormField *nameInput() const { return _name; }
    AppPhoneInput *phoneInput() const { return _phone; }
    AppFormField *poBoxInput() const { return _poBox; }
    AppFormField *emailInput() const { return _email; }
    AppFormField *addressInput() const { return _address; }
    AppFormField *cityInput() const { return _city; }
    AppFormField *countryInput() const { return _country; }

private:
    // A field and the record's text it edits.
    struct Field {
        AppFormField *input;
        QString CompanySettingsEntity::*value;
    };

    QWidget *_buildHeading();
    QWidget *_buildFields();
    QWidget *_buildButtons();
    AppFormField *_textInput(const QString &label, const QString &objectName, QWidget *parent);
    void _fill(const CompanySettingsEntity &record);
    CompanySettingsEntity _typedRecord() const;
    void _save();
    void _cancel();

    SaveAction _onSave;
    std::optional<CompanySettingsEntity> _kept;
    bool _editing = false;
    bool _saving = false;

    AppFormField *_name = nullptr;
    AppPhoneInput *_phone = nullptr;
    AppFormField *_poBox = nullptr;
    AppFormField *_email = nullptr;
    AppFormField *_address = nullptr;
    AppFormField *_city = nullptr;
    AppFormField *_country = nullptr;
    QList<Field> _fields;

    AppPrimaryButton *_edit = nullptr;
    LoadingWidget *_savingIndicator = nullptr;
    QWidget *_buttons = nullptr;
    AppValidationButton *_validate = nullptr;
};
