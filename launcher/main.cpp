// The launcher: builds the application, registers the platform services and runs the
// application library's entry point in its window.
#include "app_main.h"
#include "core/common/app_theme.h"
#include "core/common/wheel_needs_focus.h"
#include "core/network/backend_address.h"
#include "core/dependencies/service_locator.h"
#include "core/platform/keychain_secure_store.h"
#include "core/platform/platform_services.h"
#include "core/platform/process_second_window_facility.h"
#include "core/platform/second_window_client.h"
#include "core/utils/local_time_zone.h"
#include "export_command_launcher.h"
// The weighing journal's verification
#include "verify_command_launcher.h"
#include "launcher_options.h"
#include "main_window.h"
#include "termination_signals.h"
#include "window_icon.h"
// Backups and one instance per user
#include "backup_command_launcher.h"
#include "single_instance.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char *argv[])
{
    LocalTimeZone::pinSystemZone();
    if (ExportCommandLauncher::isRequested(argc, argv)) {
        return ExportCommandLauncher::run(argc, argv);
    }
    // The weighing journal's verification.
    if (VerifyCommandLauncher::isRequested(argc, argv)) {
        return VerifyCommandLauncher::run(argc, argv);
    }
    // Backups: "tarvelo backup", without any window.
    if (BackupCommandLauncher::isRequested(argc, argv)) {
        return BackupCommandLauncher::run(argc, argv);
    }
    // Answered before the application object exists: it needs a display.
    const LauncherOptions options = LauncherOptions::parse(argc, argv);
    switch (options.request) {
    case LauncherOptions::Request::help:
        std::fputs(LauncherOptions::usage().toUtf8().constData(), stdout);
        return 0;
    case LauncherOptions::Request::version:
        std::printf("%s\n", LauncherOptions::version().toUtf8().constData());
        return 0;
    case LauncherOptions::Request::wrongUsage:
        std::fprintf(stderr, "%s\n%s", options.error.toUtf8().constData(), LauncherOptions::usage().toUtf8().constData());
        return 2;
    case LauncherOptions::Request::run:
        break;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvelo"));
    QApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setDesktopFileName(QStringLiteral("tarvelo"));
    QApplication::setWindowIcon(WindowIcon::icon());
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    BackendAddress::set(options.backendUrl);

    // One main window per user: a later launch brings the first one's window to the front and
    // ends. The producer's window (--window-server) belongs to its main window and is not counted.
    SingleInstance instance;
    if (options.windowServer.isEmpty()) {
        switch (instance.claim()) {
        case SingleInstance::Claim::first:
            break;
        case SingleInstance::Claim::raisedOther:
            return 0;
        case SingleInstance::Claim::otherUnreachable:
            std::fprintf(stderr, "Tarvelo est deja ouvert mais ne repond pas\n");
            return 1;
        }
    }

    // Qt's own texts (dialog buttons, date pickers) in French.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }
    AppTheme::lightTheme().applyTo(application);
    // A page scrolled with the wheel never changes a drop-down or a number it passes over.
    WheelNeedsFocus::installOn(application);

    // Platform services: the session token store, the documents directory and the file opener.
    PlatformServices::instance().setSecureStore(std::make_shared<KeychainSecureStore>());
    PlatformServices::instance().registerDesktopDefaults();

    MainWindow window;
    // One instance per user: TARVELO_REPORT_RAISE lets a test see the window come to the front.
    instance.onRaiseRequested([&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
        if (qEnvironmentVariableIsSet("TARVELO_REPORT_RAISE")) {
            std::printf("Fenetre ramenee au premier plan\n");
            std::fflush(stdout);
        }
    });
    // A second window reaches the main window's process over its socket and shows itself when
    // told to; it ends with that connection.
    const bool isSecondWindow = !options.windowServer.isEmpty();
    if (isSecondWindow) {
        auto client = std::make_shared<SecondWindowClient>();
        if (!client->connectToMainWindow(options.windowServer, options.appArguments.value(1).toLongLong())) {
            std::fprintf(stderr, "Fenetre principale injoignable\n");
            return 1;
        }
        client->attachWindow(&window);
        PlatformServices::instance().setSecondWindowFacility(client);
    } else {
        PlatformServices::instance().setSecondWindowFacility(std::make_shared<ProcessSecondWindowFacility>());
        window.show();
    }
    // Ended by the session, the system or a terminal, it ends as when its window is closed, so
    // the end-of-program work runs (in the main window: the backup, the scale stopped).
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::requested, &application, [] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });
    auto started = App::main(options.appArguments, window.host());
    const int exitCode = application.exec();
    // Services and second windows go while the application still exists.
    sl.reset();
    PlatformServices::instance().setSecondWindowFacility(nullptr);
    return exitCode;
}
