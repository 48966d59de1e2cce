/*
 * Recognises "export" as the first argument and runs the weighings export to its end inside one
 * call. The platform services are registered once the application object exists, and the command
 * takes its documents directory from them.
 */
#include "export_command_launcher.h"

#include "core/platform/platform_services.h"
#include "core/utils/clock.h"
#include "features/statistics/presentation/command/weighings_export_command.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QLocale>

#include <cstring>

bool ExportCommandLauncher::isRequested(int argc, char **argv)
{
    return argc > 1 && std::strcmp(argv[1], "export") == 0;
}

int ExportCommandLauncher::run(int argc, char **argv)
{
    // Chosen before the application object exists, which is when Qt picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tarvelo"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    PlatformServices::instance().registerDesktopDefaults();

    WeighingsExportCommand command(PlatformServices::instance().documentsDirectory(), std::make_shared<SystemClock>());
    // The command is a coroutine: waitFor runs an event loop until it finishes and yields its
    // status.
    const int status = QCoro::waitFor(command.run(QGuiApplication::arguments().mid(2)));
    // Cleared while the application object still exists.
    PlatformServices::instance().setDocumentsDirectory(nullptr);
    return status;
}
