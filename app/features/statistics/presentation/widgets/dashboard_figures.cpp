/*
 * Formats through QString::number(), which ignores the user's locale: 1234.56 becomes "1234.6" in
 * any language, and kilograms() appends the unit.
 */
#include "features/statistics/presentation/widgets/dashboard_figures.h"

QString DashboardFigures::oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

QString DashboardFigures::kilograms(double value)
{
    return oneDecimal(value) + QStringLiteral(" kg");
}

QString DashboardFigures::weighings(qint64 count)
{
    return QString::number(count) + QStringLiteral(" pesees");
}
