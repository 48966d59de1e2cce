#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a replay of the weighing journal against the weighings table found.
struct JournalFinding {
    enum class Kind {
        noJournal,           // the file has no journal (a version before 6)
        brokenChain,         // an event's digest is not that of its text and the previous digest
        rowDiffers,          // the weighing row differs from its last event
        weighingWithoutEvent,
        eventWithoutWeighing,
        journalCut,          // events gone from the chain: a gap, its end cut off (weighingId 0)
    };
    Kind kind;
    qint64 weighingId = 0;
    // The weighing's code, from its row or, when the row is gone, from its last event.
    QString weighingCode;
    // What differs, in French ("net_weight: 840 -> 900").
    QString detail;

    // A finding about the whole journal rather than one weighing.
    bool isAboutTheJournal() const { return kind == Kind::noJournal || kind == Kind::journalCut; }
    bool operator==(const JournalFinding &) const = default;
};

struct JournalVerification {
    qint64 weighingCount = 0;
    qint64 eventCount = 0;
    QList<JournalFinding> findings;

    bool intact() const { return findings.isEmpty(); }
    // The codes of the weighings concerned ("#id" when no code is known), each once, in the order
    // found; and how many weighings that is.
    QStringList weighingCodes() const;
    int changedWeighingCount() const { return int(weighingCodes().size()); }
    bool operator==(const JournalVerification &) const = default;
};
