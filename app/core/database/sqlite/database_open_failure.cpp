/*
 * Turns a failure to open the database into one line of French text for the user, from a fixed
 * sentence per reason plus whatever file and detail are known.
 */
#include "core/database/sqlite/database_open_failure.h"

QString DatabaseOpenFailure::reasonText(Reason reason)
{
    switch (reason) {
    case Reason::unreadable:
        return QStringLiteral("Base de donnees illisible");
    case Reason::newerVersion:
        return QStringLiteral("Base de donnees creee par une version plus recente de Tarvelo");
    case Reason::locked:
        return QStringLiteral("Base de donnees verrouillee par un autre programme");
    case Reason::readOnly:
        return QStringLiteral("Base de donnees en lecture seule");
    case Reason::misplaced:
        return QStringLiteral("Emplacement de la base de donnees inutilisable");
    case Reason::upgradeFailed:
        return QStringLiteral("Mise a jour de la base de donnees impossible");
    // Shares the general sentence after the switch, which also covers a value outside the
    // enumeration.
    case Reason::unusable:
        break;
    }
    return QStringLiteral("Base de donnees inutilisable");
}

// Empty parts leave out their punctuation too: a reason with a detail but no file gives "Base de
// donnees inutilisable : detail".
QString DatabaseOpenFailure::message() const
{
    QString text = reasonText(reason);
    if (!filePath.isEmpty()) {
        text += QStringLiteral(" (%1)").arg(filePath);
    }
    if (!detail.isEmpty()) {
        text += QStringLiteral(" : ") + detail;
    }
    return text;
}
