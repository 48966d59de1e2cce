#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A writer process killed with SIGKILL in the middle of its work, for the tests that prove a
// file survives it: the writer prints one line per write it has seen committed.
class KilledWriter {
public:
    // Starts `program` on the database file and kills it once it has reported `reportsBeforeKill`
    // lines (0: as soon as it runs, which may be while it creates or opens the file); what it
    // printed.
    static QByteArray runAndKill(const QString &program, const QString &databasePath, int reportsBeforeKill);
    // The complete lines of `fieldCount` space-separated fields; a line cut by the kill is none.
    static QList<QList<QByteArray>> completeLines(const QByteArray &output, int fieldCount);
};
