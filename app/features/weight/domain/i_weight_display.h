#pragma once

#include "features/weight/domain/weight_data.h"

#include <QCoro/QCoroTask>

// Where the live weight shows each reading to the producer, in screen mode.
class IWeightDisplay {
public:
    virtual ~IWeightDisplay() = default;

    virtual QCoro::Task<> showReading(WeightData reading) = 0;
    // The scale was lost (an error or a disconnection).
    virtual QCoro::Task<> showScaleLost() = 0;
};
