#pragma once

#include "features/weight/domain/weight_data.h"

#include <QString>

#include <variant>

struct WeightInitial {
    bool operator==(const WeightInitial &) const = default;
};
struct WeightConnecting {
    bool operator==(const WeightConnecting &) const = default;
};
struct WeightReceived {
    WeightData weight;
    bool operator==(const WeightReceived &) const = default;
};
struct WeightError {
    QString message;
    bool operator==(const WeightError &) const = default;
};
struct WeightDisconnected {
    bool operator==(const WeightDisconnected &) const = default;
};
struct WeightCaptured {
    bool operator==(const WeightCaptured &) const = default;
};
// The link to the scale is down and the reader is trying it again.
struct WeightReconnecting {
    bool operator==(const WeightReconnecting &) const = default;
};

// The link to the scale is up but the scale has sent nothing since it came up, for a while.
struct WeightNoData {
    bool operator==(const WeightNoData &) const = default;
};

// WeightInitial, WeightConnecting, WeightDisconnected, WeightReconnecting and WeightNoData are
// published once while current; the others are new values each time and always published.
using WeightState = std::variant<WeightInitial, WeightConnecting, WeightReceived, WeightError, WeightDisconnected, WeightCaptured,
                                 WeightReconnecting, WeightNoData>;
