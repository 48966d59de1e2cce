/*
 * Rethrows the stored exception to find its type, so the pointer must not be null.
 */
#include "core/errors/exception_text.h"

QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return QString::fromUtf8(caught.what());
    } catch (...) {
        return QStringLiteral("erreur inconnue");
    }
}
