#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The station's own company details: the fields of the single company_settings row, in order.
struct CompanySettingsEntity {
    std::optional<qint64> id;
    QString name;
    QString phone;
    QString poBox;
    QString address;
    QString city;
    QString country;
    QString email;
    std::optional<QString> logoPath;
    std::optional<QDateTime> updatedAt;

    bool operator==(const CompanySettingsEntity &) const = default;
};
