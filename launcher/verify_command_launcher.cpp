/*
 * Checks the journal from the command line: isRequested decides, then run builds its own
 * application object, so none may exist before it.
 */
#include "verify_command_launcher.h"

#include "core/platform/platform_services.h"
#include "features/integrity/presentation/command/journal_verify_command.h"

#include <QGuiApplication>

#include <cstring>

bool VerifyCommandLauncher::isRequested(int argc, char **argv)
{
    return argc > 1 && std::strcmp(argv[1], "verify") == 0;
}

int VerifyCommandLauncher::run(int argc, char **argv)
{
    // Chosen before the application object exists, which is when Qt picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvelo"));
    PlatformServices::instance().registerDesktopDefaults();

    JournalVerifyCommand command(PlatformServices::instance().documentsDirectory());
    // Arguments 0 and 1 are the program and "verify", so "tarvelo verify --database f" passes on
    // "--database" and "f".
    const int status = command.run(QGuiApplication::arguments().mid(2));
    PlatformServices::instance().setDocumentsDirectory(nullptr);
    return status;
}
