#pragma once

#include "features/about/domain/about_facts.h"

// Reads the facts of the "A Propos" page from the disk: the database file's size and schema
// version (through a connection that never writes nor creates it) and the newest checked backup.
// Blocking: call it away from the window's thread.
namespace AboutFactsReader {
AboutFacts read(const QString &databasePath);
} // namespace AboutFactsReader
