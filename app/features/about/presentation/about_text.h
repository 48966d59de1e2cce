#pragma once

#include "features/about/domain/about_facts.h"
#include "features/integrity/presentation/integrity_cubit.h"

#include <QString>

// The text of the "A Propos" page, plain text to select and copy.
namespace AboutText {
// The line of the journal's last verification in this session.
QString journalLine(const IntegrityState &state);
// None for the facts not read yet.
QString compose(const std::optional<AboutFacts> &facts, const QString &journalLine);
} // namespace AboutText
