#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A container weighed together with the produce, with its own weight (tare) in kilograms; the
// fields of its row, in the same order.
struct WeighingContainerEntity {
    std::optional<qint64> id;
    std::optional<QString> remoteId;
    QString name;
    std::optional<QString> description;
    double tareWeight = 0.0;
    bool isActive = true;
    QString syncStatus = QStringLiteral("pending");
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    // The same container under another id.
    WeighingContainerEntity withId(std::optional<qint64> otherId) const
    {
        WeighingContainerEntity copy = *this;
        copy.id = otherId;
        return copy;
    }

    bool operator==(const WeighingContainerEntity &) const = default;
};
