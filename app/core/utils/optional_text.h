#pragma once

#include <QString>

#include <optional>

// The text of an optional field as a record keeps it: trimmed, and absent when blank.
inline std::optional<QString> trimmedOrAbsent(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}
