#pragma once

#include "core/database/sqlite/value.h"

// Ties one SQL column to its field in the row record and its slot in the change set, so that
// reading, writing, comparing and printing can be written once for every table. The field may
// keep an optional value compactly (CompactOptional) where the slot holds a std::optional.
template<typename Record, typename Companion, typename Field, typename T>
struct Column {
    using Type = T;
    const char *name;
    const char *fieldName;
    Field Record::*field;
    Value<T> Companion::*slot;
    // NOT NULL without a default: an insert must carry it.
    bool requiredOnInsert = false;
};

template<typename Record, typename Companion, typename Field, typename T>
constexpr Column<Record, Companion, Field, T> column(const char *name, const char *fieldName, Field Record::*field,
                                                     Value<T> Companion::*slot, bool requiredOnInsert = false)
{
    return {name, fieldName, field, slot, requiredOnInsert};
}
