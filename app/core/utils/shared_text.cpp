/*
 * Builds the reference-counted block behind a present text and gives checked access to it.
 */
#include "core/utils/shared_text.h"

SharedText::SharedText(QString text)
    : _shared(new Shared{1, text.isNull() ? QString(QLatin1String("")) : std::move(text)})
{
}

SharedText::SharedText(const std::optional<QString> &text)
{
    // Otherwise `_shared` stays null, which means absent.
    if (text) {
        *this = SharedText(*text);
    }
}

const QString &SharedText::value() const
{
    if (!_shared) {
        throw std::bad_optional_access();
    }
    return _shared->text;
}
