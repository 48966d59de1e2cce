/*
 * Builds the page's whole text from values it is given, without reading the disk. The caller turns
 * the integrity state into a line with journalLine and hands it to compose, which sets it among
 * the sections. Facts not yet read show as "Lecture...", while a single missing fact gets its own
 * wording.
 */
#include "features/about/presentation/about_text.h"

#include "core/utils/overloaded.h"
#include "features/about/data/build_info.h"
#include "features/about/data/third_party_licences.h"
#include "features/integrity/presentation/integrity_banner.h"

#include <QDir>
#include <QLocale>

namespace {

const QString unknown = QStringLiteral("inconnu");

// The traditional format divides by 1024 but keeps the usual unit names: 1536 bytes begin with
// "1,5" in French form and end with "(1536 octets)".
QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::French, QLocale::France).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat)
           + QStringLiteral(" (%1 octets)").arg(bytes);
}

QString databaseLines(const AboutFacts &facts)
{
    if (facts.databasePath.isEmpty()) {
        return QStringLiteral("Fichier: inconnu (dossier des documents introuvable)\n");
    }
    QString lines = QStringLiteral("Fichier: ") + QDir::toNativeSeparators(facts.databasePath) + QLatin1Char('\n');
    // Size and schema version are tested apart, because a readable file that is not a database has
    // a size but no version.
    lines += QStringLiteral("Taille: ") + (facts.databaseSizeBytes ? sizeText(*facts.databaseSizeBytes) : QStringLiteral("fichier illisible")) + QLatin1Char('\n');
    lines += QStringLiteral("Version du schema: ") + (facts.schemaVersion ? QString::number(*facts.schemaVersion) : unknown) + QLatin1Char('\n');
    return lines;
}

QString backupLines(const AboutFacts &facts)
{
    if (facts.backupsFolder.isEmpty()) {
        return QStringLiteral("Dossier: inconnu\n");
    }
    QString lines = QStringLiteral("Dossier: ") + QDir::toNativeSeparators(facts.backupsFolder) + QLatin1Char('\n');
    // In the date format the quotes keep the "a" as a plain letter; without them Qt would read it
    // as the morning or afternoon mark. The file name is used only when there is a date, and the
    // reader sets both together.
    lines += QStringLiteral("Derniere sauvegarde: ")
             + (facts.lastBackupAt ? facts.lastBackupAt->toString(QStringLiteral("dd/MM/yyyy 'a' HH:mm:ss")) + QStringLiteral(" (") + facts.lastBackupFile
                                         + QLatin1Char(')')
                                   : QStringLiteral("aucune"))
             + QLatin1Char('\n');
    return lines;
}

} // namespace

// std::visit needs a handler for every state, all with the same return type, so a new state
// without its own lambda does not compile. With 12 weighings and 3 events an intact journal gives
// "journal intact (12 pesee(s), 3 evenement(s))".
QString AboutText::journalLine(const IntegrityState &state)
{
    return std::visit(Overloaded{[](const IntegrityInitial &) { return QStringLiteral("pas encore faite dans cette session"); },
                                 [](const IntegrityChecking &) { return QStringLiteral("en cours"); },
                                 [](const IntegrityChecked &checked) {
                                     const JournalVerification &verification = checked.verification;
                                     return verification.intact()
                                                ? QStringLiteral("journal intact (%1 pesee(s), %2 evenement(s))")
                                                      .arg(verification.weighingCount)
                                                      .arg(verification.eventCount)
                                                : IntegrityBanner::headline(verification);
                                 },
                                 [](const IntegrityFailed &failed) { return QStringLiteral("impossible - Erreur: ") + failed.failure.message(); }},
                      state);
}

// Version and build come straight from BuildInfo rather than from the facts, so they are shown
// even before the reading ends. The helpers' texts end with a line break, so the one that opens
// the next heading leaves an empty line.
QString AboutText::compose(const std::optional<AboutFacts> &facts, const QString &journalLine)
{
    QString text = QStringLiteral("Tarvelo - station de pesage\n");
    text += QStringLiteral("Version: ") + BuildInfo::version() + QLatin1Char('\n');
    text += QStringLiteral("Construction: ") + BuildInfo::build() + QStringLiteral("\n\n");
    text += QStringLiteral("Base de donnees\n");
    text += facts ? databaseLines(*facts) : QStringLiteral("Lecture...\n");
    text += QStringLiteral("\nSauvegardes\n");
    text += facts ? backupLines(*facts) : QStringLiteral("Lecture...\n");
    text += QStringLiteral("\nJournal des pesees\n");
    text += QStringLiteral("Derniere verification: ") + journalLine + QStringLiteral("\n\n");
    text += QStringLiteral("Bibliotheques et licences\n\n") + ThirdPartyLicences::text() + QLatin1Char('\n');
    return text;
}
