/*
 * Checks a weighing database from the command line and reports in text and by exit status. The
 * work goes in one direction: options, choice of the file, replay, report. Whatever stops it
 * before a verdict leaves through _fail, which writes to the error stream; verdicts and findings
 * go to the output stream.
 */
#include "features/integrity/presentation/command/journal_verify_command.h"

#include "core/platform/documents_directory.h"
#include "features/integrity/data/backup_journal_anchor.h"
#include "features/integrity/data/weighing_journal_verifier.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {
constexpr int intact = 0;
constexpr int changed = 1;
constexpr int unreadable = 2;

const QString usage = QStringLiteral("Usage: tarvelo verify [--database FICHIER]");
} // namespace

JournalVerifyCommand::JournalVerifyCommand(std::shared_ptr<IDocumentsDirectory> documents, std::FILE *out, std::FILE *err)
    : _documents(std::move(documents)), _out(out), _err(err)
{
}

int JournalVerifyCommand::run(const QStringList &arguments)
{
    QString databasePath;
    // A "--database" without a value after it fails this test too and is reported as an unknown
    // option. When the option is given twice, the last path wins.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--database") && i + 1 < arguments.size()) {
            databasePath = arguments.at(++i);
        } else {
            return _fail(unreadable, QStringLiteral("Option inconnue: %1\n%2").arg(arguments.at(i), usage));
        }
    }
    if (databasePath.isEmpty()) {
        // A missing documents service and an empty path end in the same message, since both leave
        // the folder empty.
        const QString folder = _documents ? _documents->path() : QString();
        if (folder.isEmpty()) {
            return _fail(unreadable, QStringLiteral("Dossier des documents introuvable: indiquez la base avec --database"));
        }
        databasePath = QDir(folder).filePath(QStringLiteral("tarvelo.db"));
    }
    // A folder at that path is refused as well as a missing file, before anything tries to open
    // it.
    if (!QFileInfo(databasePath).isFile()) {
        return _fail(unreadable, QStringLiteral("Base de donnees introuvable: %1").arg(QDir::toNativeSeparators(databasePath)));
    }
    JournalVerification verification;
    // The anchor is looked up inside the try as well, so an exception from either call ends as
    // status 2.
    try {
        verification = WeighingJournalVerifier::verifyFile(databasePath, BackupJournalAnchor::newestFor(databasePath));
    } catch (const std::exception &error) {
        return _fail(unreadable, QStringLiteral("Lecture impossible de %1: %2")
                                     .arg(QDir::toNativeSeparators(databasePath), QString::fromUtf8(error.what())));
    }
    if (verification.intact()) {
        _print(_out, QStringLiteral("Integrite: journal intact (%1 pesee(s), %2 evenement(s))")
                         .arg(verification.weighingCount)
                         .arg(verification.eventCount));
        return intact;
    }
    // The count can be 0 here although the verification is not intact: when all findings are about
    // the journal itself, only the lines of the loop below are printed.
    if (verification.changedWeighingCount() > 0) {
        _print(_out, QStringLiteral("Integrite: %1 pesee(s) modifiee(s) hors de Tarvelo").arg(verification.changedWeighingCount()));
    }
    for (const JournalFinding &finding : std::as_const(verification.findings)) {
        const QString code = finding.isAboutTheJournal()                       ? QStringLiteral("Integrite")
                             : finding.weighingCode.isEmpty()                ? QStringLiteral("#%1").arg(finding.weighingId)
                                                                             : finding.weighingCode;
        _print(_out, code + QStringLiteral(": ") + finding.detail);
    }
    return changed;
}

int JournalVerifyCommand::_fail(int status, const QString &message) const
{
    _print(_err, message);
    return status;
}

void JournalVerifyCommand::_print(std::FILE *stream, const QString &line) const
{
    std::fprintf(stream, "%s\n", line.toUtf8().constData());
    std::fflush(stream);
}
