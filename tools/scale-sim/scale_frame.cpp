/*
 * Writes a weight as one indicator line: status, sign, digits, unit and CR LF.
 */
#include "scale_frame.h"

#include <QString>

#include <cmath>

QByteArray ScaleFrame::build(double weightKg, bool stable)
{
    const QString sign = weightKg < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // Seven characters including the dot: 12.5 gives 0012.50.
    const QString digits = QStringLiteral("%1").arg(std::fabs(weightKg), 7, 'f', 2, QLatin1Char('0'));
    return (QString(stable ? QStringLiteral("ST") : QStringLiteral("US")) + QStringLiteral(",GS,") + sign + digits + QStringLiteral("kg\r\n"))
        .toLatin1();
}
