#pragma once

#include <QString>

#include <optional>

// Reads a decimal number as a French user types it: surrounding spaces are ignored and a comma may
// stand for the decimal point ("12,5" is 12.5). Nothing when the text is empty, is not one finite
// number ("abc", "1,2,3", "1 000", "inf"), so that a caller can tell a blank field from a wrong one
// with isBlank().
namespace DecimalText {
std::optional<double> read(const QString &text);
bool isBlank(const QString &text);
} // namespace DecimalText
