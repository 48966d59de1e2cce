#pragma once

#include "features/farmers/domain/entities/farmer_entity.h"

#include "core/common/record_form_dialog.h"

#include <functional>
#include <optional>

class AppTextInput;

// Creates a producer (no `farmer` given) or edits one. Saving hands the built record to the save
// action and closes at once; the outcome is the caller's to report.
class FarmerFormDialog : public RecordFormDialog {
    Q_OBJECT
public:
    using SaveAction = std::function<void(FarmerEntity)>;

    FarmerFormDialog(std::optional<FarmerEntity> farmer, SaveAction onSave, QWidget *parent = nullptr);

    AppTextInput *nameInput() const { return _name; }
    AppTextInput *phoneInput() const { return _phone; }
    AppTextInput *addressInput() const { return _address; }

    // The record the form describes: trimmed texts, blank optional fields absent, and the
    // identity and history of the producer being edited carried over.
    static FarmerEntity buildEntity(const std::optional<FarmerEntity> &farmer, const QString &name,
                                    const QString &phone, const QString &address);

private:
    void _save();

    std::optional<FarmerEntity> _farmer;
    SaveAction _onSave;
    AppTextInput *_name;
    AppTextInput *_phone;
    AppTextInput *_address;
};
