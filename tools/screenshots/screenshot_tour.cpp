/*
 * Walks the running application through its screens and saves a picture at each stage. run() is
 * one long coroutine that calls the helpers in a fixed order: they insert sample rows straight
 * into the database, click menu entries and buttons, poll until the wanted state is reached, then
 * grab the widget. The order matters, because later steps rely on the account, the rows and the
 * open page left by earlier ones. The picture steps return a bool, and a false one skips the
 * pictures that follow.
 */
#include "screenshot_tour.h"

#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/client_display/presentation/client_display_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/pesee/presentation/pesee_screen.h"
#include "features/statistics/presentation/statistics_screen.h"
#include "features/statistics/presentation/weighings_list_tab.h"
#include "features/tickets/data/services/weighing_ticket_service.h"
#include "features/tickets/data/weighing_ticket_pdf.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "features/weighings/presentation/pending_weighings_list.h"
#include "sample_ticket.h"
#include "shell/main_screen.h"

#include <QCoro/QCoroTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace {
// The limit applies to each wait, not to the whole tour.
constexpr int waitLimitMs = 60000;
constexpr int pollMs = 50;
} // namespace

ScreenshotTour::ScreenshotTour(QMainWindow &window, QDir outputDirectory, QString scaleUrl)
    : _window(window), _output(std::move(outputDirectory)), _scaleUrl(std::move(scaleUrl))
{
}

// Null until the application has built its main screen, so callers must test it.
MainScreen *ScreenshotTour::mainScreen() const
{
    return _window.findChild<MainScreen *>();
}

// Polls without blocking: each co_await hands control back to the event loop, so the application
// can load and paint meanwhile. The condition is tested before the first pause, and is taken by
// value so that it lives in the coroutine as long as the wait does. On timeout it names what was
// awaited and returns false.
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
    // Every successful wait therefore costs at least 300 ms, even when its condition already held.
    settle.start(300);
    co_await settle;
    co_return true;
}

// Renders the widget itself rather than copying the screen, so a window lying over it does not
// show in the picture. The extension in the name selects the image format.
bool ScreenshotTour::save(QWidget &widget, const QString &name)
{
    const QString path = _output.filePath(name);
    const bool saved = widget.grab().save(path);
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "écrit" : "échec de l'écriture de", qPrintable(path));
    return saved;
}

QCoro::Task<> ScreenshotTour::addProducers()
{
    // A null phone or address is stored as no value, not as an empty string. run() waits for
    // exactly four rows and addHistory() draws farmer ids from 1 to 4, so a change in the number
    // of producers must be made there too.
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

QCoro::Task<> ScreenshotTour::addSettingsRecords()
{
    auto database = sl.get<AppDatabase>();
    const struct {
        const char *name;
        const char *code;
        std::optional<double> price;
        // saveSettingsTabs() waits for exactly three products. addHistory() repeats the prices of
        // the first two, 1500 and 12.5, so these must be kept the same in both places.
        bool active;
    } products[] = {{"Cacao", "CAC", 1500.0, true}, {"Café « spécial »", nullptr, 12.5, true}, {"Hévéa", "HEV", std::nullopt, false}};
    for (const auto &product : products) {
        ProductsCompanion row;
        row.name = QString::fromUtf8(product.name);
        row.code = product.code ? std::optional<QString>(QString::fromUtf8(product.code)) : std::nullopt;
        row.unitPrice = product.price;
        row.unit = QStringLiteral("kg");
        row.isActive = product.active;
        co_await database->insertProduct(row);
    }
    const struct {
        const char *name;
        const char *description;
        double tare;
        bool active;
    } containers[] = {{"Sac de jute", "Jute", 0.45, true}, {"Caisse plastique", nullptr, 2.5, false}, {"Benne", "Camion", 1500.0, true}};
    for (const auto &container : containers) {
        WeighingContainersCompanion row;
        row.name = QString::fromUtf8(container.name);
        row.description = container.description ? std::optional<QString>(QString::fromUtf8(container.description)) : std::nullopt;
        row.tareWeight = container.tare;
        row.isActive = container.active;
        co_await database->insertWeighingContainer(row);
    }
    // Copied, because the facts are a temporary that is gone after this statement. The sample must
    // have a company, since it is dereferenced without a test.
    const CompanySettingsEntity sample = *sampleTicketFacts().company;
    CompanySettingsCompanion company;
    company.name = sample.name;
    company.phone = sample.phone;
    company.poBox = QStringLiteral("123");
    company.address = sample.address;
    company.city = sample.city;
    company.country = sample.country;
    company.email = sample.email;
    co_await database->updateCompanySettings(company);
    SerialPortSettingsCompanion port;
    port.portName = _scaleUrl;
    port.isActive = true;
    port.outputType = QStringLiteral("repeater");
    port.outputPortName = QStringLiteral("/dev/ttyUSB0");
    co_await database->updateSerialPortSettings(port);
}

// Opens a tab by position, waits for it to be ready, then saves the whole window, not just the
// tab. The file name also serves as the label in the timeout message. Inserting or moving a tab
// shifts the indexes that the callers pass.
QCoro::Task<bool> ScreenshotTour::saveSettingsTab(int index, std::function<bool()> ready, const QString &name)
{
    auto *tabs = _window.findChild<QTabWidget *>(QStringLiteral("parametragesTabs"));
    if (!tabs) {
        std::fprintf(stderr, "Onglets des paramètres introuvables\n");
        co_return false;
    }
    tabs->setCurrentIndex(index);
    const bool shown = co_await waitFor(std::move(ready), qPrintable(name));
    co_return shown && save(_window, name);
}

QCoro::Task<bool> ScreenshotTour::saveSettingsTabs()
{
    choose(QStringLiteral("Paramétrages"));
    // Builds a condition that holds when the named table has exactly count rows; one row too many
    // times out just as one too few does. The name is kept as a bare pointer, so it must be a
    // string literal or live as long as the condition.
    const auto rows = [this](const char *table, int count) {
        return [this, table, count] {
            auto *view = _window.findChild<QTableView *>(QString::fromLatin1(table));
            return view && view->model()->rowCount() == count;
        };
    };
    // The field exists before its content is loaded, so the text is what shows that the company
    // has arrived.
    bool ok = co_await saveSettingsTab(0, [this] {
        auto *name = _window.findChild<QWidget *>(QStringLiteral("companyNameInput"));
        auto *edit = name ? name->findChild<QLineEdit *>() : nullptr;
        return edit && !edit->text().isEmpty();
    }, QStringLiteral("settings_company.png"));
    ok = ok && co_await saveSettingsTab(2, rows("productsTable", 3), QStringLiteral("settings_products.png"));
    ok = ok && co_await saveSettingsTab(3, rows("containersTable", 3), QStringLiteral("settings_containers.png"));
    ok = ok && co_await saveSettingsTab(4, [this] {
        auto *button = _window.findChild<QPushButton *>(QStringLiteral("editSettingsButton"));
        // findChild also returns hidden widgets, hence the visibility test.
        return button && button->isVisible();
    }, QStringLiteral("settings_config_com.png"));
    // Backups: the "Autres" tab, with the backup of this start and one taken from the tab.
    if (auto *tabs = _window.findChild<QTabWidget *>(QStringLiteral("parametragesTabs"))) {
        tabs->setCurrentIndex(5);
    }
    // Waiting for the first backup before clicking makes the later count of two mean that the new
    // one has been added.
    ok = ok && co_await waitFor(rows("backupsTable", 1), "la sauvegarde du demarrage");
    if (auto *backupNow = _window.findChild<QPushButton *>(QStringLiteral("backupNowButton"))) {
        backupNow->click();
    }
    // The second row alone is not enough: the busy widget must be hidden as well, or it would be
    // in the picture.
    ok = ok && co_await saveSettingsTab(5, [this, rows] {
        auto *busy = _window.findChild<QWidget *>(QStringLiteral("backupsBusy"));
        return rows("backupsTable", 2)() && busy && !busy->isVisible();
    }, QStringLiteral("settings_backups.png"));
    co_return ok;
}

// The port test reading the simulator: a few frames with their line ends shown.
QCoro::Task<bool> ScreenshotTour::savePortTest()
{
    // The button is found by name among all the window's children, so its tab need not be the
    // current one.
    auto *test = _window.findChild<QPushButton *>(QStringLiteral("testPortButton"));
    if (!test) {
        co_return false;
    }
    test->click();
    QDialog *dialog = nullptr;
    // The condition writes the dialog it finds into this coroutine's local variable. Capturing by
    // reference works because the wait is awaited here, so the local outlives it.
    bool ok = co_await waitFor([this, &dialog] {
        dialog = _window.findChild<QDialog *>(QStringLiteral("SerialPortTestDialog"));
        return dialog && dialog->isVisible();
    }, "le dialogue de test du port");
    auto *start = dialog ? dialog->findChild<QPushButton *>(QStringLiteral("startTestButton")) : nullptr;
    if (!ok || !start) {
        co_return false;
    }
    start->click();
    ok = co_await waitFor([dialog] {
        auto *data = dialog->findChild<QPlainTextEdit *>();
        // Counts line-feed marks, so the simulator has to send its frames with their line ends;
        // with --line-end none this would time out.
        return data && data->toPlainText().count(QStringLiteral("<LF>")) >= 4;
    }, "des trames du simulateur");
    ok = ok && save(*dialog, QStringLiteral("port_test.png"));
    // Closed even when the wait or the picture failed, so that the dialog does not stay open over
    // the window.
    if (auto *close = dialog->findChild<QPushButton *>(QStringLiteral("closeTestButton"))) {
        close->click();
    }
    co_return ok;
}

// Clicks the menu entry whose text is exactly menuTitle. A title that matches no entry does
// nothing and reports nothing, so callers wait afterwards for the page they expect.
void ScreenshotTour::choose(const QString &menuTitle)
{
    for (QPushButton *entry : _window.findChildren<QPushButton *>(QStringLiteral("menuEntry"))) {
        if (entry->text() == menuTitle) {
            entry->click();
        }
    }
}

// The weighing page: the pending list, then the first weighing form.
QCoro::Task<bool> ScreenshotTour::saveWeighingPages()
{
    choose(QStringLiteral("Effectuer pesée"));
    bool ok = co_await waitFor([this] {
        auto *list = _window.findChild<PendingWeighingsList *>();
        // The cubit's state is tested rather than a row count, because the tour has inserted no
        // weighing yet at this point.
        return list && list->getPendingWeighingsCubit()->is<GetPendingWeighingsSuccess>();
    }, "la liste des pesees en attente");
    ok = ok && save(_window, QStringLiteral("pesee.png"));
    if (auto *newWeighing = _window.findChild<QPushButton *>(QStringLiteral("newWeighingButton"))) {
        newWeighing->click();
    }
    // The live weight widget is taken as the sign that the form is open.
    ok = ok && co_await waitFor([this] { return _window.findChild<LiveWeightDisplay *>() != nullptr; },
                                "le formulaire de 1ere pesee");
    ok = ok && save(_window, QStringLiteral("new_weighing.png"));
    co_return ok;
}

// Two months of deliveries by the tour's producers, a few of them today, some still waiting for
// their second weight and one cancelled, written as the application writes them.
QCoro::Task<> ScreenshotTour::addHistory()
{
    auto database = sl.get<AppDatabase>();
    // The fixed seed repeats the same weights, producers and products on every run, while the
    // dates follow the current time. Adding or removing a draw changes all the rows after it.
    QRandomGenerator random(20261216);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 160; ++i) {
        // The first six rows lie one to six hours back, the others at random within the last 60
        // days.
        const QDateTime second = i < 6 ? now.addSecs(-3600 * (i + 1)) : now.addSecs(-qint64(random.bounded(86400 * 60)));
        // The first weight is 800 to 3199 and the second 250 to 549, so the net weight is never
        // below 251.
        const double weight1 = 800.0 + random.bounded(2400);
        const double weight2 = 250.0 + random.bounded(300);
        const double refraction = double(random.bounded(4));
        WeighingsCompanion row;
        // The number runs over the whole set and does not restart each day, which keeps the codes
        // unique: row 0 dated 16 December 2026 gives 20261216-0001.
        row.weighingCode = second.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        row.weighingDate1 = second.addSecs(-1800);
        row.weight1 = weight1;
        // The ids rely on the producers and products having been inserted first, into empty
        // tables. The third product, inactive and without a price, is left out.
        row.farmerId = qint64(1 + random.bounded(4));
        row.productId = qint64(1 + random.bounded(2));
        row.productPrice = row.productId.value() == 1 ? 1500.0 : 12.5; // the product's price, copied as the first form does
        row.refraction = refraction;
        // True for rows 7, 30, 53 and so on up to 145, seven in all. They get no second date,
        // second weight or net weight, as their second weighing is still to come.
        if (i % 23 == 7) {
            row.status = QStringLiteral("in_progress");
        } else {
            // Rows 5, 46, 87 and 128 are cancelled but keep their second weight. With the seven in
            // progress, that leaves 149 completed.
            row.status = i % 41 == 5 ? QStringLiteral("cancelled") : QStringLiteral("completed");
            row.weighingDate2 = second;
            row.weight2 = weight2;
            row.netWeight = weight1 - weight2;
            // The refraction is a percentage from 0 to 3: a net weight of 1000 at 3 gives 970.
            row.refractedWeight = (weight1 - weight2) * (1 - refraction / 100);
        }
        co_await database->insertWeighing(row);
    }
}

// The reports on that history: the home page, the dashboard and the weighings list.
QCoro::Task<bool> ScreenshotTour::saveReportPages()
{
    // Inserted before the pages below are opened, so that they load with the history in place.
    co_await addHistory();
    choose(QStringLiteral("Effectuer pesée"));
    choose(QStringLiteral("Accueil"));
    bool ok = co_await waitFor([this] {
        auto *home = _window.findChild<HomeScreen *>();
        return home && home->homeCubit()->is<HomeSuccess>();
    }, "la page d'accueil");
    ok = ok && save(_window, QStringLiteral("home.png"));
    choose(QStringLiteral("Statistiques"));
    ok = ok && co_await waitFor([this] {
        auto *statistics = _window.findChild<StatisticsScreen *>();
        return statistics && statistics->statisticsCubit()->is<StatisticsSuccess>();
    }, "le tableau de bord");
    ok = ok && save(_window, QStringLiteral("dashboard.png"));
    // Tab 1 holds the weighings list; the dashboard picture had to be taken before leaving its
    // tab.
    if (auto *tabs = _window.findChild<QTabWidget *>(QStringLiteral("statisticsTabs"))) {
        tabs->setCurrentIndex(1);
    }
    ok = ok && co_await waitFor([this] {
        auto *list = _window.findChild<WeighingsListTab *>();
        return list && list->cubit()->is<WeighingsListSuccess>();
    }, "la liste des pesees");
    ok = ok && save(_window, QStringLiteral("weighings_list.png"));
    co_return ok;
}

namespace {

// Returns the last completed entry in the order of the list, without comparing dates or ids, so
// the result depends on how the caller's list is sorted. Empty when no weighing is completed.
std::optional<qint64> latestCompletedId(const QList<Weighing> &weighings)
{
    std::optional<qint64> latest;
    for (const Weighing &weighing : weighings) {
        if (weighing.status == QStringLiteral("completed")) {
            latest = weighing.id;
        }
    }
    return latest;
}

// The PDF the application writes, drawn into "ticket.png" by poppler's pdftoppm.
bool saveTicketPicture(const WeighingTicket &ticket, const QDir &output)
{
    // The PDF is a step on the way: it is deleted with this directory on return, and the picture
    // is what remains.
    QTemporaryDir work;
    const QString pdfPath = work.filePath(QStringLiteral("ticket.pdf"));
    // Without an extension, because pdftoppm adds ".png" itself; -singlefile keeps it from adding
    // a page number too.
    const QString picture = output.filePath(QStringLiteral("ticket"));
    // save() gives a value that tests true on failure, hence the negation, and pdftoppm is not
    // started then. execute() blocks until the program ends and returns a negative code if it
    // cannot be started, so a missing pdftoppm also counts as a failure.
    const bool drawn = !WeighingTicketPdf::save(ticket, pdfPath)
                       && QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"),
                                                                         QStringLiteral("-singlefile"), pdfPath, picture})
                              == 0;
    std::fprintf(drawn ? stdout : stderr, "%s %s.png\n", drawn ? "écrit" : "échec de l'écriture de", qPrintable(picture));
    return drawn;
}

} // namespace

// The ticket of the latest completed weighing as the station prints it.
QCoro::Task<bool> ScreenshotTour::saveTicket()
{
    auto database = sl.get<AppDatabase>();
    const QList<Weighing> weighings = co_await database->getAllWeighings();
    const std::optional<qint64> latest = latestCompletedId(weighings);
    // Without a completed weighing there is no ticket to draw, so addHistory() must have run
    // before.
    if (!latest) {
        co_return false;
    }
    auto tickets = sl.get<WeighingTicketService>();
    const Result<WeighingTicket> ticket = co_await tickets->prepare(*latest);
    // The value is read only after the failure test.
    co_return !ticket.isFailure() && saveTicketPicture(ticket.value(), _output);
}

// Shows the customer's screen in a window of its own, fed by a hand-made message instead of the
// live scale. The window is on the stack and owns the screen, so both are gone on return.
bool ScreenshotTour::saveClientDisplay()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tarvelo - Affichage Client"));
    window.resize(1024, 600);
    auto *screen = new ClientDisplayScreen(
        QJsonObject{{QStringLiteral("windowType"), QStringLiteral("clientDisplay")},
                    {QStringLiteral("companyName"), sampleTicketFacts().company->name}},
        &window);
    // No layout manages the screen, so it has to be given the window's size by hand.
    screen->resize(window.size());
    // The message is JSON text, and the weight in it is a string, not a number.
    screen->handleMethodCall(QStringLiteral("updateWeight"),
                             QStringLiteral(R"({"weight": "1254.500", "unit": "kg", "connected": true, "raw": "ST,GS,+1254.50kg"})"));
    window.show();
    return save(window, QStringLiteral("client_display.png"));
}

// Takes all the pictures in order and returns false if any failed. After a failure the guarded
// steps are skipped, but the unguarded ones, such as the inserts and the log-ins, still run.
QCoro::Task<bool> ScreenshotTour::run()
{
    const auto viewIs = [this](MainScreen::View view) {
        // Looks the main screen up again at each poll, so it copes with a screen that does not
        // exist yet or has been replaced.
        return [this, view] { return mainScreen() && mainScreen()->view() == view; };
    };
    // The account creation screen is expected first, so the tour needs a data directory with no
    // account in it; otherwise this wait times out and no picture is saved.
    bool ok = co_await waitFor(viewIs(MainScreen::View::setup), "l'écran de création du compte");
    ok = ok && save(_window, QStringLiteral("setup.png"));

    auto auth = sl.get<AuthCubit>();
    // The log-in further down uses the same name and password, so they must be changed together.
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

    // Has to come before the settings pictures, which wait for these rows, and before the new
    // log-in, which needs the saved port.
    co_await addSettingsRecords();
    ok = ok && co_await saveSettingsTabs();
    ok = ok && co_await savePortTest();

    // A new log-in starts the reader on the simulator saved in "Config Com".
    co_await auth->logout();
    ok = ok && co_await waitFor(viewIs(MainScreen::View::login), "l'écran de connexion");
    co_await auth->login(QStringLiteral("admin"), QStringLiteral("Pesee-2026"));
    ok = ok && co_await waitFor(viewIs(MainScreen::View::mainLayout), "la page principale");
    ok = ok && co_await saveWeighingPages();
    // Comes after the weighing pages, whose pictures are thus taken without the history, and
    // before the ticket, which needs a completed weighing.
    ok = ok && co_await saveReportPages();
    ok = ok && co_await saveTicket();

    co_await auth->logout();
    ok = ok && co_await waitFor(viewIs(MainScreen::View::login), "l'écran de connexion");
    ok = ok && save(_window, QStringLiteral("login.png"));

    ok = ok && saveClientDisplay();
    co_return ok;
}
