/*
 * Only applies the given width and enabled state to AppFormField.
 */
#include "core/common/app_text_input.h"

AppTextInput::AppTextInput(const QString &label, bool enabled, int width, QWidget *parent)
    : AppFormField(label, parent)
{
    setFieldWidth(width);
    setInputEnabled(enabled);
}
