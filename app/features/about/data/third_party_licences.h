#pragma once

#include <QString>

// The notices of the libraries this program ships with, as plain text.
namespace ThirdPartyLicences {
QString text();
} // namespace ThirdPartyLicences
