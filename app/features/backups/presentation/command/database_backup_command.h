#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

class IDocumentsDirectory;

// "tarvelo backup --output FILE [--database FILE] [--remplacer]": a backup of the database taken
// from a script, with SQLite's online backup (the running application may keep writing), checked
// with PRAGMA integrity_check before it takes its name. An existing FILE is replaced (atomically)
// only with --remplacer; the database itself, under any name, never. Opens no window.
// Exit status: 0 written; 2 wrong option (French message on the error output); 1 the database
// cannot be read (a missing file is refused, never created) or the backup cannot be written.
class DatabaseBackupCommand {
public:
    static constexpr int written = 0;
    static constexpr int failed = 1;
    static constexpr int wrongUsage = 2;

    explicit DatabaseBackupCommand(std::shared_ptr<IDocumentsDirectory> documents, std::FILE *out = stdout, std::FILE *err = stderr);

    // `arguments`: what follows the word "backup". Never throws.
    int run(const QStringList &arguments);
    static QString usage();

private:
    int _run(const QStringList &arguments);
    int _fail(int status, const QString &message) const;
    QString _databasePath(const QString &chosen) const;

    std::shared_ptr<IDocumentsDirectory> _documents;
    std::FILE *_out;
    std::FILE *_err;
};
