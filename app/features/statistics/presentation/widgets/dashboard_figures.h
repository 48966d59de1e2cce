#pragma once

#include <QString>

// How the dashboard writes its numbers: one decimal with a point, no thousands separator.
namespace DashboardFigures {
QString oneDecimal(double value);
// "1234.5 kg"
QString kilograms(double value);
// "12 pesees"
QString weighings(qint64 count);
} // namespace DashboardFigures
