#pragma once

#include "features/company_settings/domain/entities/company_settings_entity.h"
#include "features/weighings/domain/entities/weighing_entity.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What a ticket is made from: the stored weighing with its names, the station's details, the
// amount payable and the journal's last digest when they exist, and whether the ticket was already
// issued once.
struct WeighingTicketFacts {
    WeighingEntity weighing;
    std::optional<CompanySettingsEntity> company;
    std::optional<QString> amountText;
    std::optional<QString> unitPriceText;
    std::optional<QString> digest;
    bool weight1Manual = false;
    bool weight2Manual = false;
    bool duplicate = false;
    QDateTime issuedAt;
};
