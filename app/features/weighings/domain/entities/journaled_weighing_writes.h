#pragma once

#include "features/weighings/domain/entities/captured_weight.h"
#include "features/weighings/domain/entities/weighing_entity.h"

#include <QString>

#include <optional>

// A new weighing and how its first weight was taken; the user is the weighing's own.
struct FirstWeighingRecord {
    WeighingEntity weighing;
    CapturedWeight weight;

    FirstWeighingRecord(WeighingEntity newWeighing) : weighing(std::move(newWeighing)), weight(weighing.weight1.value_or(0.0)) {}
    FirstWeighingRecord(WeighingEntity newWeighing, CapturedWeight firstWeight)
        : weighing(std::move(newWeighing)), weight(std::move(firstWeight))
    {
    }
    bool operator==(const FirstWeighingRecord &) const = default;
};

// A completed weighing, how its second weight was taken and who completed it.
struct SecondWeighingRecord {
    WeighingEntity weighing;
    CapturedWeight weight;
    std::optional<qint64> userId;

    SecondWeighingRecord(WeighingEntity completed) : weighing(std::move(completed)), weight(weighing.weight2.value_or(0.0)) {}
    SecondWeighingRecord(WeighingEntity completed, CapturedWeight secondWeight, std::optional<qint64> byUser)
        : weighing(std::move(completed)), weight(std::move(secondWeight)), userId(byUser)
    {
    }
    bool operator==(const SecondWeighingRecord &) const = default;
};

// The cancellation of a weighing by an administrator, with the reason given.
struct WeighingVoid {
    qint64 weighingId = 0;
    QString reason;
    std::optional<qint64> userId;
    bool operator==(const WeighingVoid &) const = default;
};
