#pragma once

#include "features/weighings/domain/entities/weighing_status.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One delivery of produce: its first and second weights (kg), the net weight that follows and the
// weight left after refraction (percent). The three names are read with the row, never written.
struct WeighingEntity {
    std::optional<qint64> id;
    std::optional<QString> remoteId;
    QString weighingCode;
    std::optional<QDateTime> weighingDate1;
    std::optional<double> weight1;
    std::optional<QDateTime> weighingDate2;
    std::optional<double> weight2;
    std::optional<double> netWeight;
    std::optional<double> refraction;
    std::optional<double> refractedWeight;
    std::optional<QString> movement;
    std::optional<QString> origin;
    std::optional<QString> representative;
    std::optional<QString> transporter;
    std::optional<QString> container;
    std::optional<QString> licensePlate;
    std::optional<QString> documentReference;
    std::optional<qint64> farmerId;
    std::optional<QString> farmerName;
    std::optional<qint64> userId;
    std::optional<QString> userName;
    std::optional<qint64> productId;
    std::optional<QString> productName;
    std::optional<double> productPrice;
    WeighingStatus status = WeighingStatus::inProgress;
    std::optional<QString> cancellationReason;
    std::optional<QString> syncStatus;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    // Weighing journal: the first / second weight was typed by an administrator ("(manuel)").
    bool weight1Manual = false;
    bool weight2Manual = false;
    // Amount payable: the unit of the product, read with the row like its name, never written.
    std::optional<QString> productUnit;

    bool operator==(const WeighingEntity &) const = default;
};
