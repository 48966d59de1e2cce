// tarvelo-dev-backend: a development back-end for the log-in and account registration calls.
#include "dev_account_store.h"
#include "dev_backend_options.h"
#include "dev_backend_server.h"
#include "termination_signals.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace {

// Returns the process exit code: 1 for a name already taken, 0 once the account exists. Exceptions
// go up to main().
int addUser(const DevBackendOptions &options)
{
    DevAccountStore accounts(options.dataDir);
    if (accounts.createAccount(options.username, options.password, options.role, 1)
        == DevAccountStore::CreateOutcome::NameTaken) {
        std::fprintf(stderr, "account %s already exists\n", options.username.toUtf8().constData());
        return 1;
    }
    std::printf("account %s created with role %s\n", options.username.toUtf8().constData(),
                options.role.toUtf8().constData());
    return 0;
}

int serve(QCoreApplication &application, const DevBackendOptions &options)
{
    // Declared before the server, which keeps a reference to it, and so destroyed after it.
    DevAccountStore accounts(options.dataDir);
    DevBackendServer server(accounts, options.idleTimeout);
    const QHostAddress address(options.host);
    // QHostAddress parses numeric addresses and resolves no names, so a host such as "localhost"
    // gives a null address and is refused here.
    if (address.isNull() || !server.listen(address, options.port)) {
        std::fprintf(stderr, "cannot listen on %s:%u: %s\n", options.host.toUtf8().constData(), options.port,
                     server.errorString().toUtf8().constData());
        return 1;
    }
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::requested, &application, &QCoreApplication::quit);
    // The port is asked of the listening socket, so the line shows the one really bound.
    std::printf("listening on %s:%u\n", address.toString().toUtf8().constData(), server.port());
    // Output to a pipe or file is buffered in blocks; without the flush a script waiting for this
    // line would not see it while the event loop runs.
    std::fflush(stdout);
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const DevBackendOptions options = DevBackendOptions::parse(application.arguments());
    // A command line error exits with 2, a failure while running with 1.
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n%s\n", options.error.toUtf8().constData(), DevBackendOptions::usage().toUtf8().constData());
        return 2;
    }
    try {
        return options.command == DevBackendOptions::Command::AddUser ? addUser(options) : serve(application, options);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
