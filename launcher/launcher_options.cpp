#include "launcher_options.h"

#include "core/network/backend_address.h"

LauncherOptions LauncherOptions::parse(const QStringList &commandLine)
{
    LauncherOptions options;
    options.backendUrl = BackendAddress::defaultUrl();
    const QString backendOption = QStringLiteral("--backend-url");
    for (int i = 1; i < commandLine.size(); ++i) {
        const QString &argument = commandLine.at(i);
        if (argument == QStringLiteral("--window-server")) {
            options.windowServer = commandLine.value(++i);
            // Without its socket a second window would start as a main window.
            if (options.windowServer.isEmpty()) {
                options.error = QStringLiteral("Adresse de la fenetre principale manquante apres --window-server");
            }
            continue;
        }
        QString value;
        if (argument == backendOption) {
            value = commandLine.value(++i);
        } else if (argument.startsWith(backendOption + QLatin1Char('='))) {
            value = argument.mid(backendOption.size() + 1);
        } else {
            options.appArguments << argument;
            continue;
        }
        const QUrl url(value, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) || url.host().isEmpty()) {
            options.error = QStringLiteral("Adresse du serveur invalide: %1").arg(value);
        } else {
            options.backendUrl = url;
        }
    }
    return options;
}
