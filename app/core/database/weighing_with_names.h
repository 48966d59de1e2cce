#pragma once

#include "core/database/schema/tables/weighings_table.h"
#include "core/utils/shared_text.h"

// A weighing as lists show it: the row and the names of its producer, product and user. A name is
// absent when the row has no id for it, and empty when the id names a row that no longer exists.
struct WeighingWithNames {
    Weighing weighing;
    SharedText farmerName;
    SharedText productName;
    SharedText userName;
    // Weighing journal: the first / second weight was typed by an administrator, not captured.
    bool weight1Manual = false;
    bool weight2Manual = false;
    // Amount payable: the product's unit; absent without a product id or when the row is gone.
    SharedText productUnit;

    bool operator==(const WeighingWithNames &) const = default;
};
