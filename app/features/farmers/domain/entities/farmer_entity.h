#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A producer as the rest of the application sees it; the fields of its row, in the same order.
struct FarmerEntity {
    std::optional<qint64> id;
    std::optional<QString> remoteId;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> address;
    QString syncStatus = QStringLiteral("pending");
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    bool operator==(const FarmerEntity &) const = default;
};
