/*
 * Walks the arguments once from left to right and turns them into one request plus its values. A
 * wrong argument does not stop the walk, so a later --help is still seen; the request is settled
 * between help, version and wrong usage after the loop. The program's own options are tested
 * first, then Qt's, and what is left is refused.
 */
#include "launcher_options.h"

#include "core/network/backend_address.h"

#include <QSet>

namespace {

const QString backendOption = QStringLiteral("--backend-url");
const QString windowServerOption = QStringLiteral("--window-server");

// Qt's own options, which the application object takes out of the command line: those that take
// the next argument as their value, then the flags.
const QSet<QString> qtOptionsWithValue{
    QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"), QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),      QStringLiteral("qwindowtitle"),  QStringLiteral("title"),
    QStringLiteral("qwindowicon"), QStringLiteral("icon"),              QStringLiteral("session"),       QStringLiteral("display"),
    QStringLiteral("name"),       QStringLiteral("style"),              QStringLiteral("stylesheet"),
};
// Names are stored without dashes or value, the form qtOptionName returns.
const QSet<QString> qtFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                            QStringLiteral("dograb"), QStringLiteral("testability"), QStringLiteral("qmljsdebugger")};

// "-style", "--style" and "-style=fusion" all name "style".
QString qtOptionName(const QString &argument)
{
    // Two dashes are tested first, since one dash would match both forms.
    QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    // Without "=", indexOf gives -1 and left(-1) returns the whole name.
    return name.left(name.indexOf(QLatin1Char('=')));
}

bool hasInlineValue(const QString &argument)
{
    return argument.contains(QLatin1Char('='));
}

// Keeps the first error: "--foo --bar" reports "--foo", and later refusals change nothing.
void refuse(LauncherOptions &options, const QString &error)
{
    if (options.request != LauncherOptions::Request::wrongUsage) {
        options.request = LauncherOptions::Request::wrongUsage;
        options.error = error;
    }
}

void setBackendUrl(LauncherOptions &options, const QString &value)
{
    const QUrl url(value, QUrl::StrictMode);
    // "localhost:8080" is refused here, because QUrl reads "localhost" as its scheme. A refused
    // address leaves backendUrl as it was.
    if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) || url.host().isEmpty()) {
        refuse(options, QStringLiteral("Adresse du serveur invalide: %1").arg(value));
    } else {
        options.backendUrl = url;
    }
}

} // namespace

LauncherOptions LauncherOptions::parse(const QStringList &commandLine)
{
    LauncherOptions options;
    // Stands unless a valid --backend-url replaces it; when several are given, the last valid one
    // wins.
    options.backendUrl = BackendAddress::defaultUrl();
    bool help = false;
    bool version = false;
    // Starts at 1 to pass over the program name.
    for (int i = 1; i < commandLine.size(); ++i) {
        const QString &argument = commandLine.at(i);
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            help = true;
        } else if (argument == QStringLiteral("--version")) {
            version = true;
        } else if (argument == windowServerOption) {
            // value() returns an empty string past the end of the list, so a missing socket and an
            // empty one are refused alike.
            options.windowServer = commandLine.value(++i);
            // Without its socket a second window would start as a main window.
            if (options.windowServer.isEmpty()) {
                refuse(options, QStringLiteral("Adresse de la fenetre principale manquante apres --window-server"));
            }
            // The rest is the second window's own: "multi_window <id> <json>".
            options.appArguments = commandLine.mid(i + 1);
            // Nothing after the socket is checked as an option here, so the second window's
            // arguments cannot be refused.
            break;
        } else if (argument == backendOption) {
            // Tested first because at() needs an index inside the list. The next argument is taken
            // whatever it looks like: in "--backend-url --help", "--help" is refused as an address
            // and no help is asked for.
            if (i + 1 >= commandLine.size()) {
                refuse(options, QStringLiteral("Valeur manquante apres --backend-url"));
            } else {
                setBackendUrl(options, commandLine.at(++i));
            }
        } else if (argument.startsWith(backendOption + QLatin1Char('='))) {
            // Cuts the 13 characters of the option and the "=", leaving the address; an empty one
            // is refused.
            setBackendUrl(options, argument.mid(backendOption.size() + 1));
        } else if (argument.startsWith(QLatin1Char('-')) && qtOptionsWithValue.contains(qtOptionName(argument))) {
            // "-style fusion" skips "fusion", which would otherwise be refused as unexpected,
            // while "-style=fusion" skips nothing.
            i += hasInlineValue(argument) ? 0 : 1;
        } else if (argument.startsWith(QLatin1Char('-')) && qtFlags.contains(qtOptionName(argument))) {
            continue;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            refuse(options, QStringLiteral("Option inconnue: \"%1\"").arg(argument));
        } else {
            refuse(options, QStringLiteral("Argument inattendu: \"%1\"").arg(argument));
        }
    }
    // Asking for help is answered even beside a wrong option.
    if (help) {
        options.request = Request::help;
    } else if (version && options.request == Request::run) {
        // Version yields to a wrong option, unlike help: "--version --foo" remains wrong usage,
        // and "--help --version" shows the help.
        options.request = Request::version;
    }
    return options;
}

LauncherOptions LauncherOptions::parse(int argc, char **argv)
{
    QStringList commandLine;
    for (int i = 0; i < argc; ++i) {
        // Decoded in the system's local encoding.
        commandLine << QString::fromLocal8Bit(argv[i]);
    }
    return parse(commandLine);
}

QString LauncherOptions::usage()
{
    return QStringLiteral(
        "Usage: tarvelo [--backend-url URL]\n"
        "       tarvelo export --format pdf|doc|csv --output FICHIER [--du jj/mm/aaaa] [--au jj/mm/aaaa]\n"
        "                      [--client NOM] [--produit NOM] [--statut terminee|en_cours|annulee] [--database FICHIER]\n"
        "       tarvelo verify [--database FICHIER]\n"
        "       tarvelo backup --output FICHIER [--database FICHIER]\n"
        "       tarvelo --help | --version\n"
        "\n"
        "Sans commande, ouvre la station de pesee.\n"
        "  --backend-url URL  adresse du serveur (http ou https)\n"
        "  --help, -h         affiche cette aide\n"
        "  --version          affiche la version\n"
        "  export             exporte la liste des pesees (0 fait, 2 option ou date fausse, 1 lecture ou ecriture impossible)\n"
        "  verify             rejoue le journal des pesees (0 intact, 1 modifie, 2 illisible)\n"
        "  backup             copie verifiee de la base (0 fait, 2 option fausse, 1 lecture ou ecriture impossible)\n");
}

QString LauncherOptions::version()
{
    // The two literals are joined at compile time, so TARVELO_VERSION must expand to a quoted
    // string.
    return QStringLiteral("tarvelo " TARVELO_VERSION);
}
