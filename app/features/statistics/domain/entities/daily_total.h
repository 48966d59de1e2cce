#pragma once

#include <QDate>

// The trend of the dashboard: the weighings completed on one local day (by their second weighing
// date), their number and the sum of their net weights (kg).
struct DailyTotal {
    QDate day;
    double netWeight = 0.0;
    qint64 count = 0;

    bool operator==(const DailyTotal &) const = default;
};
