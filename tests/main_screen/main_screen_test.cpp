/*
 * Drives the main window through its views (set-up, log-in, main layout) and checks what a user
 * would see after each step. The tests store their users first, open the window, wait for the view
 * that the database leads to, then log in and act on menu entries, buttons and tabs. State is read
 * back through the fixture's helpers or straight from the services in the container, which the
 * window shares. Results that arrive through the event loop are polled with the EVENTUALLY macros,
 * while plain checks demand that the change is already there.
 */
#include "main_screen_fixture.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/confirmation_dialog.h"
#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "core/session/i_login_hook.h"
#include "core/session/i_start_hook.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/authentication/presentation/screens/login_screen.h"
#include "features/authentication/presentation/screens/setup_screen.h"
#include "features/clients/presentation/clients_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/farmers/domain/repositories/i_farmer_repository.h"
#include "features/parametrages/presentation/parametrages_screen.h"
#include "features/parametrages/presentation/parametrages_tab_bar.h"
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"
#include "features/serial_port_settings/presentation/config_pesee_form.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {
// Compared as whole lists, so order counts too. Operators lack "Clients" and "Paramétrages", the
// two entries that adminMenu adds.
const QStringList operatorMenu{QStringLiteral("Accueil"), QStringLiteral("Effectuer pesée"), QStringLiteral("Statistiques"),
                               QStringLiteral("A Propos")};
const QStringList adminMenu{QStringLiteral("Accueil"), QStringLiteral("Effectuer pesée"), QStringLiteral("Clients"),
                            QStringLiteral("Statistiques"), QStringLiteral("Paramétrages"), QStringLiteral("A Propos")};

class MainScreenTest : public MainScreenFixture {};
} // namespace

// The stored users decide the first view: none leads to set-up, one is enough for the log-in
// screen.
TEST_F(MainScreenTest, FirstStartShowsTheSetUpScreenAndAKnownMachineTheLogInScreen)
{
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::setup, timeout);
    EXPECT_NE(qobject_cast<SetupScreen *>(screen->content()), nullptr);
    // Before anyone logs in only the session and the live weight exist; the scale is not read.
    EXPECT_TRUE(sl.isBuilt<WeightCubit>());
    EXPECT_FALSE(sl.isBuilt<IFarmerRepository>());
    EXPECT_FALSE(sl.isBuilt<GetSerialPortSettingsUseCase>());
    EXPECT_FALSE(sl.get<WeightStreamService>()->isRunning());
    // Only the window is replaced; the container and its database stay. The second window has to
    // find the new user by itself.
    screen.reset();

    addUser(QStringLiteral("awa"), QStringLiteral("operator"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    EXPECT_NE(qobject_cast<LoginScreen *>(screen->content()), nullptr);
}

TEST_F(MainScreenTest, EachRoleGetsItsMenuWithHomeSelectedAndTitled)
{
    const struct {
        QString username;
        QString role;
        QStringList menu;
    } cases[] = {
        {QStringLiteral("awa"), QStringLiteral("operator"), operatorMenu},
        {QStringLiteral("admin"), QStringLiteral("admin"), adminMenu},
        {QStringLiteral("root"), QStringLiteral("super_admin"), adminMenu},
    };
    // All users are stored before the window opens, because an empty database would lead to the
    // set-up screen instead of the log-in.
    for (const auto &c : cases) {
        addUser(c.username, c.role);
    }
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    // One window serves the three sessions in turn. Each round must end at the log-in view, where
    // the next one begins, so a menu left over from the previous role would show up here.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role.toStdString());
        logIn(c.username);
        // Checked without polling: the view must have changed by the time the log-in has finished.
        // It is fatal because the checks below need the main layout.
        ASSERT_EQ(screen->view(), MainScreen::View::mainLayout);
        EXPECT_EQ(menuTitles(), c.menu);
        EXPECT_EQ(highlightedTitle(), QStringLiteral("Accueil"));
        EXPECT_EQ(pageTitle(), QStringLiteral("Accueil"));
        EXPECT_NE(qobject_cast<HomeScreen *>(page()), nullptr);
        QCoro::waitFor(sl.get<AuthCubit>()->logout());
        EXPECT_EQ(screen->view(), MainScreen::View::login);
    }
}

TEST_F(MainScreenTest, TheHomePagesQuickActionsSelectTheEntriesOfTheRole)
{
    addUser(QStringLiteral("admin"), QStringLiteral("admin"));
    addUser(QStringLiteral("awa"), QStringLiteral("operator"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    // The page's buttons may come later than the page, so both are polled; page() is tested first
    // because it can be null.
    ASSERT_EVENTUALLY(page() && page()->findChild<QAbstractButton *>(QStringLiteral("statisticsAction")), timeout);
    QTest::mouseClick(page()->findChild<QAbstractButton *>(QStringLiteral("statisticsAction")), Qt::LeftButton);
    EXPECT_EQ(pageTitle(), QStringLiteral("Statistiques"));
    EXPECT_EQ(highlightedTitle(), QStringLiteral("Statistiques"));
    // A null cast means that the home page has really been replaced, not just that the title and
    // highlight moved on.
    EXPECT_EQ(qobject_cast<HomeScreen *>(page()), nullptr);

    choose(QStringLiteral("Accueil"));
    ASSERT_EVENTUALLY(page() && page()->findChild<QAbstractButton *>(QStringLiteral("addClientAction")), timeout);
    QTest::mouseClick(page()->findChild<QAbstractButton *>(QStringLiteral("addClientAction")), Qt::LeftButton);
    EXPECT_EQ(pageTitle(), QStringLiteral("Clients"));
    EXPECT_EQ(highlightedTitle(), QStringLiteral("Clients"));

    QCoro::waitFor(sl.get<AuthCubit>()->logout());
    logIn(QStringLiteral("awa"));
    // The operator's home page still has the button, but disabled. It is looked up again because
    // this is a new session's page.
    ASSERT_EVENTUALLY(page() && page()->findChild<QAbstractButton *>(QStringLiteral("addClientAction")), timeout);
    QAbstractButton *addClient = page()->findChild<QAbstractButton *>(QStringLiteral("addClientAction"));
    EXPECT_FALSE(addClient->isEnabled());
    // A disabled button ignores the click, so title and highlight must both stay on "Accueil".
    QTest::mouseClick(addClient, Qt::LeftButton);
    EXPECT_EQ(pageTitle(), QStringLiteral("Accueil"));
    EXPECT_EQ(highlightedTitle(), QStringLiteral("Accueil"));
}

TEST_F(MainScreenTest, AboutGivesItsTitleAndTheProgramsFacts)
{
    addUser(QStringLiteral("awa"), QStringLiteral("operator"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("awa"));
    choose(QStringLiteral("A Propos"));
    EXPECT_EQ(pageTitle(), QStringLiteral("A Propos"));
    EXPECT_EQ(highlightedTitle(), QStringLiteral("A Propos"));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->objectName(), QStringLiteral("AboutPage"));
    auto *text = page()->findChild<QPlainTextEdit *>(QStringLiteral("aboutText"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("Tarvelo")));
    // The schema version is filled in later. Both conditions are needed: the label may already
    // stand there while "Lecture..." still holds the place of a value.
    ASSERT_EVENTUALLY(text->toPlainText().contains(QStringLiteral("Version du schema: ")) && !text->toPlainText().contains(QStringLiteral("Lecture...")), timeout);
}

TEST_F(MainScreenTest, ChangingTheEntryDiscardsThePageAndClosesItsStateHolders)
{
    addUser(QStringLiteral("admin"), QStringLiteral("admin"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));

    choose(QStringLiteral("Clients"));
    // A QPointer turns null when its widget is destroyed, which is how the test sees below that
    // the page was discarded and not merely hidden.
    QPointer<QWidget> clients = page();
    ASSERT_NE(qobject_cast<ClientsScreen *>(clients), nullptr);
    // No farmers are stored, so the list's empty text is what the page comes to show; the test
    // leaves the page only after that.
    ASSERT_EVENTUALLY(clients->findChild<QLabel *>(QStringLiteral("farmersEmptyText")) != nullptr, timeout);

    choose(QStringLiteral("Paramétrages"));
    EXPECT_EQ(pageTitle(), QStringLiteral("Paramétrages"));
    // Polled, since the old page may be destroyed only after control returns to the event loop.
    ASSERT_EVENTUALLY(clients.isNull(), timeout);

    auto *settings = qobject_cast<ParametragesScreen *>(page());
    ASSERT_NE(settings, nullptr);
    QTabWidget *tabs = settings->tabBar()->tabs();
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i) {
        tabTexts << tabs->tabText(i);
    }
    EXPECT_EQ(tabTexts, QStringList({QStringLiteral("Infos Entreprise"), QStringLiteral("CFP"), QStringLiteral("Produits"),
                                     QStringLiteral("Contenant Pesée"), QStringLiteral("Config Com"), QStringLiteral("Autres")}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Only the tab shown is built: the other tabs start no loads until they are chosen.
    EXPECT_NE(settings->tabBar()->tabView(0), nullptr);
    // tabView() gives null for a tab that has not been built, so asking for a view must not create
    // it.
    for (int index = 1; index < tabs->count(); ++index) {
        EXPECT_EQ(settings->tabBar()->tabView(index), nullptr) << index;
    }
    EXPECT_EQ(settings->findChild<ConfigPeseeForm *>(), nullptr);

    // A real click in the middle of the second tab, so the tab bar's own handling is covered; the
    // later changes set the index directly.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(tabs->currentIndex(), 1);
    QPointer<QWidget> configPesee = settings->tabBar()->tabView(1);
    // The weighing form sits under the tab titled "CFP", at index 1, not under "Config Com" at
    // index 4.
    EXPECT_NE(qobject_cast<ConfigPeseeForm *>(configPesee), nullptr);
    EXPECT_EQ(settings->tabBar()->tabView(2), nullptr);
    // Shown again, a tab keeps the view it was given.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    // Compares addresses: an equal but rebuilt view would fail, and its unsaved input would be
    // lost to the user.
    EXPECT_EQ(settings->tabBar()->tabView(1), configPesee.data());
    tabs->setCurrentIndex(5);
    // Backups: the "Autres" tab is the backups tab.
    EXPECT_EQ(settings->tabBar()->tabView(5)->objectName(), QStringLiteral("BackupsTab"));
    EXPECT_EQ(settings->findChild<QLabel *>(QStringLiteral("parametragesTitle"))->text(), QStringLiteral("Configurations"));

    // A new visit starts on the first tab again.
    tabs->setCurrentIndex(3);
    // The screen is left on tab 3, so the index 0 found on return cannot be a leftover of the last
    // position.
    choose(QStringLiteral("Accueil"));
    choose(QStringLiteral("Paramétrages"));
    EXPECT_EQ(qobject_cast<ParametragesScreen *>(page())->tabBar()->tabs()->currentIndex(), 0);
}

// Walks through the dialog twice, first cancelling and then confirming, in the same window.
TEST_F(MainScreenTest, LogOutAsksAndCancellingKeepsEverything)
{
    addUser(QStringLiteral("admin"), QStringLiteral("admin"));
    addUser(QStringLiteral("awa"), QStringLiteral("operator"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    choose(QStringLiteral("Statistiques"));
    // Kept only to compare addresses after the cancel: the same pointer shows that the layout was
    // not rebuilt.
    QWidget *layoutBefore = screen->content();

    auto *logout = screen->findChild<QToolButton *>(QStringLiteral("logoutButton"));
    ASSERT_NE(logout, nullptr);
    EXPECT_EQ(logout->toolTip(), QStringLiteral("Déconnexion"));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("userName"))->text(), QStringLiteral("admin"));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("userRole"))->text(), QStringLiteral("Administrateur"));

    logout->click();
    // Found straight after the click, so the dialog must open without blocking: click() has to
    // return while it is still on display.
    QPointer<ConfirmationDialog> dialog = screen->findChild<ConfirmationDialog *>(QStringLiteral("logoutDialog"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Déconnexion"));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("confirmationText"))->text(),
              QStringLiteral("Voulez-vous vraiment vous déconnecter ?"));
    dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    // Waiting for the first dialog's destruction also makes sure that the second lookup by the
    // same name cannot find the old one.
    ASSERT_EVENTUALLY(dialog.isNull(), timeout);
    EXPECT_EQ(screen->content(), layoutBefore);
    EXPECT_EQ(pageTitle(), QStringLiteral("Statistiques"));
    EXPECT_TRUE(sl.get<AuthCubit>()->is<AuthAuthenticated>());

    logout->click();
    dialog = screen->findChild<ConfirmationDialog *>(QStringLiteral("logoutDialog"));
    ASSERT_TRUE(dialog);
    dialog->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
    // Polled, because confirming only starts the log-out, unlike the other tests, which wait for
    // logout() itself.
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    EXPECT_FALSE(sl.get<AuthCubit>()->currentUser().has_value());

    // Another user with another role gets a fresh layout with that role's menu.
    logIn(QStringLiteral("awa"));
    EXPECT_EQ(menuTitles(), operatorMenu);
    EXPECT_EQ(highlightedTitle(), QStringLiteral("Accueil"));
    EXPECT_EQ(pageTitle(), QStringLiteral("Accueil"));
    EXPECT_EQ(screen->findChild<QLabel *>(QStringLiteral("userRole"))->text(), QStringLiteral("Opérateur"));
}

// Replacing the log-in screen during the loading state would destroy the widget that the user is
// working with, so view and content must both stay the same.
TEST_F(MainScreenTest, TheLogInScreenThatStartedALogInStaysOnDisplayWhileItRuns)
{
    addUser(QStringLiteral("awa"), QStringLiteral("operator"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    QPointer<QWidget> loginScreen = screen->content();
    auto auth = sl.get<AuthCubit>();
    QList<MainScreen::View> viewsWhileLoading;
    // The view is noted inside the signal, since the loading state can be over before the test
    // body gets to look.
    QObject::connect(auth.get(), &CubitBase::stateChanged, screen.get(), [&] {
        if (auth->is<AuthLoading>()) {
            viewsWhileLoading << screen->view();
        }
    });
    // Started but not awaited. The coroutine runs up to its first suspension, so the loading state
    // has been signalled when the next line checks for exactly one recorded view.
    auto running = auth->login(QStringLiteral("awa"), QStringLiteral("secret"));
    EXPECT_EQ(viewsWhileLoading, QList<MainScreen::View>({MainScreen::View::login}));
    EXPECT_EQ(screen->content(), loginScreen.data());
    // A task can only be moved, not copied; waiting lets the log-in finish, and only then may the
    // layout appear.
    QCoro::waitFor(std::move(running));
    EXPECT_EQ(screen->view(), MainScreen::View::mainLayout);
}

// Backups: once the database is open the start hook takes the day's backup; after a restore has
// replaced the file's content the gate starts again and asks for a log-in.
TEST_F(MainScreenTest, TheDatabaseOpenedTakesTheDaysBackupAndARestoreLeadsBackToTheLogIn)
{
    // With a user stored, the window leads to the log-in and not to set-up.
    addUser(QStringLiteral("admin"), QStringLiteral("admin"));
    // Built by hand because openMainScreen passes no start hook, and the hook is what takes the
    // backup under test.
    screen = std::make_unique<MainScreen>(MainScreen::Services{sl.get<AuthCubit>(), sl.get<ILoginHook>(), sl.get<AppDatabase>(),
                                                               sl.get<AppMenuCubit>(), sl.get<IStartHook>()});
    screen->show();
    const QDir backups(documents->filePath(QStringLiteral("tarvelo-sauvegardes")));
    // The hook works in the background, so the folder is polled until exactly one matching file is
    // there.
    ASSERT_EVENTUALLY(backups.entryList({QStringLiteral("tarvelo-*.db")}, QDir::Files).size() == 1, timeout);
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    ASSERT_EQ(screen->view(), MainScreen::View::mainLayout);

    // Only the signal is sent; the database file stays as it is. The user "admin" therefore still
    // exists, and the gate ends at the log-in again.
    Q_EMIT database()->fileReplaced();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    // The day's backup is there already: none more.
    EXPECT_EQ(backups.entryList({QStringLiteral("tarvelo-*.db")}, QDir::Files).size(), 1);
}
