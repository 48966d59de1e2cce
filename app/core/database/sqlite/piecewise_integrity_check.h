#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// PRAGMA integrity_check of a whole file, run in pieces side by side on as many threads as the
// machine has cores. "quick_check" walks every page once (each b-tree's structure, the free list,
// pages used twice or never); "integrity_check(table)" adds, table by table, that each index holds
// exactly its table's rows and that UNIQUE holds. Together the pieces check what integrity_check
// checks; on a long history they take about half its time on two cores, since the index
// comparisons are most of the work. The file is opened read-only. Safe on any thread.
class PiecewiseIntegrityCheck {
public:
    // What the pieces report that is not "ok" (empty when the file is whole), or, when a piece
    // cannot run, nothing and `error` says why.
    static std::optional<QStringList> problems(const QString &filePath, QString &error);
};
