#pragma once

#include "core/common/app_form_field.h"

#include <optional>

// The phone number field: "Telephone", digits only, at most ten of them.
class AppPhoneInput : public AppFormField {
    Q_OBJECT
public:
    static constexpr int fieldWidth = 640;
    static constexpr int maxDigits = 10;

    // The given label is not shown: every phone field reads "Telephone".
    AppPhoneInput(const QString &label, bool enabled, QWidget *parent = nullptr);

    // The message of the broken rule, or none for a valid number.
    static std::optional<QString> validatePhone(const QString &text);

    // Checks the current text, shows the message under the field and tells whether it passed.
    bool validate();
};
