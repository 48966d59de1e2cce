#pragma once

#include "features/weighing_containers/domain/entities/weighing_container_entity.h"

#include "core/common/record_form_dialog.h"

#include <functional>
#include <optional>

class AppTextInput;
class QCheckBox;

// Creates a container (no `container` given) or edits one. Each field is checked in place, its
// message under it; once all pass, saving hands the built record to the save action and closes at
// once. The outcome is the caller's to report.
class WeighingContainerFormDialog : public RecordFormDialog {
    Q_OBJECT
public:
    using SaveAction = std::function<void(WeighingContainerEntity)>;

    // The tare as typed: a number with a point or a comma, surrounding spaces allowed; an empty
    // field is 0. Either the weight or the message to show under the field.
    struct TareReading {
        std::optional<double> weight;
        QString error;
    };
    static TareReading readTare(const QString &text);
    // The tare as the field shows it: at least one digit after the point (12 is "12.0").
    static QString tareText(double weight);

    WeighingContainerFormDialog(std::optional<WeighingContainerEntity> container, SaveAction onSave, QWidget *parent = nullptr);

    AppTextInput *nameInput() const { return _name; }
    AppTextInput *descriptionInput() const { return _description; }
    AppTextInput *tareInput() const { return _tare; }
    QCheckBox *activeSwitch() const { return _active; }

private:
    void _fill(const WeighingContainerEntity &container);
    // Shows each field's message (or clears it); the tare when every field passes.
    std::optional<double> _validate();
    WeighingContainerEntity _buildEntity(double tareWeight) const;
    void _save();

    std::optional<WeighingContainerEntity> _container;
    SaveAction _onSave;
    AppTextInput *_name;
    AppTextInput *_description;
    AppTextInput *_tare;
    QCheckBox *_active;
};
