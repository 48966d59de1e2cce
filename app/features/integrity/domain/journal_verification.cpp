/*
 * Reduces the findings of a verification to the weighings they concern, each named once.
 */
#include "features/integrity/domain/journal_verification.h"

#include <QSet>

QStringList JournalVerification::weighingCodes() const
{
    QStringList codes;
    QSet<qint64> seen;
    for (const JournalFinding &finding : findings) {
        // Repeats are judged by id, so several findings on weighing 7 give one code.
        if (finding.isAboutTheJournal() || seen.contains(finding.weighingId)) {
            continue;
        }
        seen.insert(finding.weighingId);
        codes.append(finding.weighingCode.isEmpty() ? QStringLiteral("#%1").arg(finding.weighingId) : finding.weighingCode);
    }
    return codes;
}
