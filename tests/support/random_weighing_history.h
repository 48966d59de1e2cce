#pragma once

#include <QDateTime>
#include <QString>

// Writes a random but awkward history into a database file whose schema AppDatabase has already
// created, for tests that compare a fast reading (SQL aggregates, pages) with the rules on the
// whole list in memory. Around the given moment it uses the instants where bounds hide faults:
// midnight and one second before it, yesterday 23:59, the Monday of the week, the first of the
// month, the future, no date at all. Statuses include "pending", "" and unknown codes (read as in
// progress); names come in several letter cases with accented capitals ("ÉLODIE" / "élodie"),
// with quotes, ampersands and markup; some weighings point to a producer or product that does not
// exist, or to none; net weights and refractions are sometimes missing or 0; products are sold by
// the kilogram, the tonne, the gram (in several spellings) or by units that give no amount.
class RandomWeighingHistory {
public:
    static void fill(const QString &filePath, const QDateTime &now, int weighingCount, quint32 seed);
};
