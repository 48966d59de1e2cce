#pragma once

#include <QStringList>

#include <cstdio>
#include <memory>

class IDocumentsDirectory;

// "tarvelo verify [--database FILE]": replays the weighing journal of the file (by default
// tarvelo.db in the documents directory) and prints the codes of the weighings changed outside
// Tarvelo with what differs. The file is opened for reading only: never created, upgraded nor
// written; a file of version 5 or older has no journal yet and is reported as not verifiable.
// Exit status 0 when intact, 1 when not (or without journal), 2 when the file cannot be read or
// the options are wrong.
class JournalVerifyCommand {
public:
    explicit JournalVerifyCommand(std::shared_ptr<IDocumentsDirectory> documents, std::FILE *out = stdout, std::FILE *err = stderr);

    int run(const QStringList &arguments);

private:
    int _fail(int status, const QString &message) const;
    void _print(std::FILE *stream, const QString &line) const;

    std::shared_ptr<IDocumentsDirectory> _documents;
    std::FILE *_out;
    std::FILE *_err;
};
