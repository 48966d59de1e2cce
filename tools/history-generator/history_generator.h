#pragma once

#include <QString>

// Fills a database file with a realistic history: weighings spread evenly over the last three
// years, a few thousand producers, a few dozen products, most weighings completed, some pending,
// a few cancelled. The schema is created by AppDatabase; the rows go in through one transaction.
class HistoryGenerator {
public:
    static constexpr int producerCount = 3000;
    static constexpr int productCount = 36;

    static void fill(const QString &filePath, int weighingCount, quint32 seed = 20251215);
    // Journals the file's weighings as the upgrade that brought the journal does: one opening
    // event per weighing, in row order, `eventsPerWeighing` times over. A station's own file
    // journals every weighing; without this, verification finds them all added outside Tarvelo.
    static void journal(const QString &filePath, int eventsPerWeighing = 1);
};
