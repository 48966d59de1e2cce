/*
 * Tests presence, not value, so a status of inProgress counts.
 */
#include "features/weighings/domain/entities/weighings_filter.h"

bool WeighingsFilter::hasCriterion() const
{
    return startDate || endDate || farmerName || productName || status;
}
