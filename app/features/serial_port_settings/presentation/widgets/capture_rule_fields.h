#pragma once

#include "features/serial_port_settings/domain/entities/capture_settings_entity.h"

#include <QWidget>

#include <optional>

class AppTextInput;
class LabelledDropdown;

// The station's capture rule in the "Config Com" tab: the rule, and the window and tolerance by
// which the motionless rule judges a weight at rest.
class CaptureRuleFields : public QWidget {
    Q_OBJECT
public:
    explicit CaptureRuleFields(QWidget *parent = nullptr);

    void setValues(const CaptureSettingsEntity &settings);
    // The values typed, or none when the window or the tolerance is not acceptable: each such
    // field then shows why.
    std::optional<CaptureSettingsEntity> values();
    void clearErrors();

    LabelledDropdown *rule() const { return _rule; }
    AppTextInput *window() const { return _window; }
    AppTextInput *tolerance() const { return _tolerance; }

private:
    LabelledDropdown *_rule;
    AppTextInput *_window;
    AppTextInput *_tolerance;
};
