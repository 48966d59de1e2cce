#include "screenshot_tour.h"

#include "core/common/main_screen.h"
#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/client_display/presentation/client_display_screen.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int waitLimitMs = 60000;
constexpr int pollMs = 50;
} // namespace

ScreenshotTour::ScreenshotTour(QMainWindow &window, QDir outputDirectory) : _window(window), _output(std::move(outputDirectory)) {}

MainScreen *ScreenshotTour::mainScreen() const
{
    return _window.findChild<MainScreen *>();
}

QCoro::Task<bool> ScreenshotTour::waitFor(std::function<bool()> condition, const char *what)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > waitLimitMs) {
            std::fprintf(stderr, "Délai dépassé en attendant: %s\n", what);
            co_return false;
        }
        QTimer tick;
        tick.setSingleShot(true);
        tick.start(pollMs);
        co_await tick;
    }
    // One more turn of the event loop so that the last change is painted.
    QTimer settle;
    settle.setSingleShot(true);
    settle.start(300);
    co_await settle;
    co_return true;
}

bool ScreenshotTour::save(QWidget &widget, const QString &name)
{
    const QString path = _output.filePath(name);
    const bool saved = widget.grab().save(path);
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "écrit" : "échec de l'écriture de", qPrintable(path));
    return saved;
}

QCoro::Task<> ScreenshotTour::addProducers()
{
    const struct {
        const char *name;
        const char *phone;
        const char *address;
    } producers[] = {
        {"Kouadio Yao", "0701234567", "Daloa, quartier Lobia"},
        {"Awa Koné", "0502030405", "Issia"},
        {"Konan N'Guessan", nullptr, "Gagnoa"},
        {"Fatou Traoré", "0145678901", nullptr},
    };
    auto database = sl.get<AppDatabase>();
    for (const auto &producer : producers) {
        FarmersCompanion row;
        row.name = QString::fromUtf8(producer.name);
        row.phone = producer.phone ? std::optional<QString>(QString::fromUtf8(producer.phone)) : std::nullopt;
        row.address = producer.address ? std::optional<QString>(QString::fromUtf8(producer.address)) : std::nullopt;
        co_await database->insertFarmer(row);
    }
}

void ScreenshotTour::choose(const QString &menuTitle)
{
    for (QPushButton *entry : _window.findChildren<QPushButton *>(QStringLiteral("menuEntry"))) {
        if (entry->text() == menuTitle) {
            entry->click();
        }
    }
}

bool ScreenshotTour::saveClientDisplay()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tarvelo - Affichage Client"));
    window.resize(1024, 600);
    auto *screen = new ClientDisplayScreen(
        QJsonObject{{QStringLiteral("windowType"), QStringLiteral("clientDisplay")},
                    {QStringLiteral("companyName"), QStringLiteral("Coopérative Agricole de Daloa")}},
        &window);
    screen->resize(window.size());
    screen->handleMethodCall(QStringLiteral("updateWeight"),
                             QStringLiteral(R"({"weight": "1254.500", "unit": "kg", "connected": true, "raw": "ST,GS,+1254.50kg"})"));
    window.show();
    return save(window, QStringLiteral("client_display.png"));
}

QCoro::Task<bool> ScreenshotTour::run()
{
    const auto viewIs = [this](MainScreen::View view) {
        return [this, view] { return mainScreen() && mainScreen()->view() == view; };
    };
    bool ok = co_await waitFor(viewIs(MainScreen::View::setup), "l'écran de création du compte");
    ok = ok && save(_window, QStringLiteral("setup.png"));

    auto auth = sl.get<AuthCubit>();
    co_await auth->createFirstAdmin(QStringLiteral("admin"), QStringLiteral("Pesee-2026"));
    ok = ok && co_await waitFor(viewIs(MainScreen::View::mainLayout), "la page principale de l'administrateur");
    ok = ok && save(_window, QStringLiteral("main_admin.png"));

    co_await addProducers();
    choose(QStringLiteral("Clients"));
    ok = ok && co_await waitFor([this] {
        auto *farmers = _window.findChild<QTableView *>(QStringLiteral("farmersTable"));
        return farmers && farmers->model()->rowCount() == 4;
    }, "la liste des producteurs");
    ok = ok && save(_window, QStringLiteral("clients.png"));

    co_await auth->logout();
    ok = ok && co_await waitFor(viewIs(MainScreen::View::login), "l'écran de connexion");
    ok = ok && save(_window, QStringLiteral("login.png"));

    ok = ok && saveClientDisplay();
    co_return ok;
}
