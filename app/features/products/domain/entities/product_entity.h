#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A kind of produce the station buys, as the rest of the application sees it.
struct ProductEntity {
    std::optional<qint64> id;
    QString name;
    std::optional<QString> code;
    std::optional<double> unitPrice;
    QString unit = QStringLiteral("kg");
    bool isActive = true;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    bool operator==(const ProductEntity &) const = default;
};
