#pragma once

#include "core/common/app_form_field.h"

// A plain text field of a given width, without validation of its own.
class AppTextInput : public AppFormField {
    Q_OBJECT
public:
    AppTextInput(const QString &label, bool enabled, int width, QWidget *parent = nullptr);
};
