/*
 * Keeps the address in a function-local static, which starts as defaultUrl() on first use.
 */
#include "core/network/backend_address.h"

namespace {
QUrl &stored()
{
    static QUrl url = BackendAddress::defaultUrl();
    return url;
}
} // namespace

QUrl BackendAddress::current()
{
    return stored();
}

void BackendAddress::set(const QUrl &url)
{
    stored() = url;
}
