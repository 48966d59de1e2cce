#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

class Clock;
class IDocumentsDirectory;

// "tarvelo export": writes the weighings list, filtered as in the weighings tab, as a PDF or a
// ".doc" file, for stations that send a report from a script. Opens no window and no viewer.
// Exit status: 0 written; 2 wrong option or date (French message on the error output); 1 the
// database cannot be read (a missing file is refused, never created) or the file cannot be written.
class WeighingsExportCommand {
public:
    static constexpr int written = 0;
    static constexpr int failed = 1;
    static constexpr int wrongUsage = 2;

    // `documents` gives the default database folder; `clock` the generation moment.
    WeighingsExportCommand(std::shared_ptr<IDocumentsDirectory> documents, std::shared_ptr<Clock> clock, std::FILE *out = stdout,
                           std::FILE *err = stderr);

    // True when the program's arguments (the program name first) ask for this command.
    static bool isRequested(const QStringList &programArguments);
    // `arguments`: what follows the word "export". Never throws.
    QCoro::Task<int> run(QStringList arguments);

private:
    QCoro::Task<int> _run(QStringList arguments);
    int _fail(int status, const QString &message) const;
    QString _databasePath(const QString &chosen) const;

    std::shared_ptr<IDocumentsDirectory> _documents;
    std::shared_ptr<Clock> _clock;
    std::FILE *_out;
    std::FILE *_err;
};
