// tarvelo-screenshots OUTPUT_DIR [--backend-url URL] [--scale-url tcp://HOST:PORT]: starts the application in a window of the
// current display and saves the README's pictures into OUTPUT_DIR. Meant for scripts/screenshots.sh,
// which provides a display, a fresh HOME, a keyring, the development back-end and the scale simulator.
#include "app_main.h"
#include "core/common/app_theme.h"
#include "core/network/backend_address.h"
#include "core/platform/keychain_secure_store.h"
#include "core/platform/platform_services.h"
#include "screenshot_tour.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>

#include <cstdio>

namespace {
QCoro::Task<> tour(QMainWindow &window, QDir output, QString scaleUrl)
{
    ScreenshotTour steps(window, std::move(output), std::move(scaleUrl));
    const bool ok = co_await steps.run();
    QCoreApplication::exit(ok ? 0 : 1);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: tarvelo-screenshots OUTPUT_DIR [--backend-url URL] [--scale-url tcp://HOST:PORT]\n");
        return 2;
    }
    const int urlOption = arguments.indexOf(QStringLiteral("--backend-url"));
    if (urlOption > 0) {
        BackendAddress::set(QUrl(arguments.value(urlOption + 1)));
    }
    QDir output(arguments.at(1));
    output.mkpath(QStringLiteral("."));

    AppTheme::lightTheme().applyTo(application);
    PlatformServices::instance().setSecureStore(std::make_shared<KeychainSecureStore>());
    PlatformServices::instance().registerDesktopDefaults();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarvelo"));
    window.resize(1280, 800);
    auto *host = new QWidget(&window);
    window.setCentralWidget(host);
    window.show();
    auto started = App::main({}, host);
    const int scaleOption = arguments.indexOf(QStringLiteral("--scale-url"));
    const QString scaleUrl = scaleOption > 0 ? arguments.value(scaleOption + 1) : QStringLiteral("tcp://127.0.0.1:4001");
    auto steps = tour(window, output, scaleUrl);
    return application.exec();
}
