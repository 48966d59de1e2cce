#pragma once

#include "core/database/value.h"

// Ties one SQL column to its field in the row record and its slot in the change set, so that
// reading, writing, comparing and printing can be written once for every table.
template<typename Record, typename Companion, typename T>
struct Column {
    using Type = T;
    const char *name;
    const char *fieldName;
    T Record::*field;
    Value<T> Companion::*slot;
    // NOT NULL without a default: an insert must carry it.
    bool requiredOnInsert = false;
};

template<typename Record, typename Companion, typename T>
constexpr Column<Record, Companion, T> column(const char *name, const char *fieldName, T Record::*field,
                                              Value<T> Companion::*slot, bool requiredOnInsert = false)
{
    return {name, fieldName, field, slot, requiredOnInsert};
}
