/*
 * Turns the argument list into one DevBackendOptions and reports a problem through its error field
 * rather than by throwing. The first argument may choose the command, a loop then consumes names
 * with their values, and checks that involve several options come last. Parsing stops at the first
 * error.
 */
#include "dev_backend_options.h"

#include "dev_account_store.h"

#include <QDir>

namespace {

// Leaves index on the value, so the loop's own increment lands on the next name: with the name at
// 1, the value is at 2 and the loop goes on at 3. The value is taken as it stands, even if it
// begins with "--".
bool takeValue(const QStringList &arguments, qsizetype &index, QString &target, QString &error)
{
    if (index + 1 >= arguments.size()) {
        error = QStringLiteral("missing value after %1").arg(arguments[index]);
        return false;
    }
    target = arguments[++index];
    return true;
}

} // namespace

QString DevBackendOptions::defaultDataDir()
{
    return QDir::homePath() + QStringLiteral("/.local/share/tarvelo-dev-backend");
}

QString DevBackendOptions::usage()
{
    return QStringLiteral(
        "usage: tarvelo-dev-backend [--host 127.0.0.1] [--port 8787] [--data-dir DIR] [--idle-timeout SECONDS]\n"
        "       tarvelo-dev-backend add-user --data-dir DIR --username U --password P "
        "[--role operator|admin|super_admin]");
}

DevBackendOptions DevBackendOptions::parse(const QStringList &arguments)
{
    DevBackendOptions options;
    // Index 0 is the program name. The command word counts only at index 1.
    qsizetype index = 1;
    if (arguments.size() > 1 && arguments[1] == QLatin1String("add-user")) {
        options.command = Command::AddUser;
        index = 2;
    }
    for (; index < arguments.size() && options.error.isEmpty(); ++index) {
        const QString &name = arguments[index];
        QString value;
        // The one option both commands share. The others test the command too, so "--port" after
        // add-user ends as an unknown argument.
        if (name == QLatin1String("--data-dir")) {
            takeValue(arguments, index, options.dataDir, options.error);
        } else if (options.command == Command::Serve && name == QLatin1String("--host")) {
            takeValue(arguments, index, options.host, options.error);
        } else if (options.command == Command::Serve && name == QLatin1String("--port")) {
            if (takeValue(arguments, index, value, options.error)) {
                bool valid = false;
                const uint port = value.toUInt(&valid);
                // The range is tested on the wider type, because 65536 would become 0 as a
                // quint16. Port 0 itself is accepted.
                valid = valid && port <= 65535;
                options.port = quint16(port);
                if (!valid) {
                    options.error = QStringLiteral("invalid port: %1").arg(value);
                }
            }
        } else if (options.command == Command::Serve && name == QLatin1String("--idle-timeout")) {
            if (takeValue(arguments, index, value, options.error)) {
                bool valid = false;
                const double seconds = value.toDouble(&valid);
                // Written as !(seconds > 0) so that NaN, which fails every ordering comparison, is
                // refused as well. The upper limit is one day.
                if (!valid || !(seconds > 0) || seconds > 86400) {
                    options.error = QStringLiteral("invalid idle timeout: %1").arg(value);
                } else {
                    // Fractions are kept to the millisecond: 1.5 gives 1500, while 0.0004 would
                    // truncate to 0 and is raised to 1.
                    options.idleTimeout = std::chrono::milliseconds(qMax<qint64>(1, qint64(seconds * 1000)));
                }
            }
        } else if (options.command == Command::AddUser && name == QLatin1String("--username")) {
            takeValue(arguments, index, options.username, options.error);
        } else if (options.command == Command::AddUser && name == QLatin1String("--password")) {
            takeValue(arguments, index, options.password, options.error);
        } else if (options.command == Command::AddUser && name == QLatin1String("--role")) {
            takeValue(arguments, index, options.role, options.error);
        } else {
            options.error = QStringLiteral("unknown argument: %1").arg(name);
        }
    }
    // Returning here keeps the first error from being replaced by a complaint about missing
    // options.
    if (!options.error.isEmpty()) {
        return options;
    }
    // add-user has to name its folder, while serving falls back to the default one.
    if (options.command == Command::AddUser) {
        if (options.dataDir.isEmpty() || options.username.isEmpty() || options.password.isEmpty()) {
            options.error = QStringLiteral("add-user needs --data-dir, --username and --password");
        } else if (!DevAccountStore::isKnownRole(options.role)) {
            options.error = QStringLiteral("unknown role: %1").arg(options.role);
        }
    } else if (options.dataDir.isEmpty()) {
        options.dataDir = defaultDataDir();
    }
    return options;
}
