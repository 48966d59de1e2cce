// The launcher: builds the application, registers the platform services and runs the
// application library's entry point in its window.
#include "app_main.h"
#include "core/platform/platform_services.h"
#include "main_window.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QApplication::setOrganizationName(QStringLiteral("Tarvelo"));
    QApplication::setQuitOnLastWindowClosed(true);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    PlatformServices::instance().registerDesktopDefaults();

    MainWindow window;
    window.show();
    auto started = App::main(application.arguments().mid(1), window.host());
    return application.exec();
}
