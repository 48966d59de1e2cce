/*
 * Builds the application around test doubles, then drives and reads its window through the widget
 * tree. SetUp prepares the surroundings and the container, openMainScreen creates the window from
 * the container's services, and the helpers after it look widgets up afresh at each call. The menu
 * and page helpers use the screen without checking it, so openMainScreen has to come first.
 */
#include "main_screen_fixture.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "core/network/backend_address.h"
#include "core/platform/platform_services.h"
#include "core/platform/process_second_window_facility.h"
#include "core/session/i_login_hook.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "shell/main_left_side_content.h"
#include "shell/right_side.h"
#include "shell/top_right_side_content.h"
#include "support/memory_secure_store.h"

#include <QCoro/QCoroTask>
#include <QTest>

void MainScreenFixture::SetUp()
{
    // The folder, the platform services and the back-end address are set before initDependancies
    // runs, so what it builds finds them in place.
    documents = TemporaryDocumentsDirectory::install();
    facility = std::make_shared<ProcessSecondWindowFacility>(QStringLiteral(TARVELO_PROGRAM));
    PlatformServices::instance().setSecureStore(std::make_shared<MemorySecureStore>());
    PlatformServices::instance().setSecondWindowFacility(facility);
    backend = std::make_unique<LoginBackend>();
    BackendAddress::set(backend->url());
    sl.reset();
    QCoro::waitFor(initDependancies());
}

void MainScreenFixture::TearDown()
{
    // The window holds services taken from the container, so it goes first.
    screen.reset();
    sl.reset();
    PlatformServices::instance().setSecondWindowFacility(nullptr);
    facility.reset();
}

std::shared_ptr<AppDatabase> MainScreenFixture::database() const
{
    return sl.get<AppDatabase>();
}

void MainScreenFixture::addUser(const QString &username, const QString &role)
{
    UsersCompanion user;
    user.username = username;
    user.passwordHash = QStringLiteral("not-read-back");
    user.role = role;
    // The user goes both into the local database and to the back-end, so the two agree on the
    // role.
    QCoro::waitFor(database()->insertUser(user));
    backend->setRole(username, role);
}

void MainScreenFixture::openMainScreen()
{
    // The last service, the start hook, is left null here; a test that needs it builds the screen
    // itself.
    screen = std::make_unique<MainScreen>(MainScreen::Services{sl.get<AuthCubit>(), sl.get<ILoginHook>(), sl.get<AppDatabase>(),
                                                               sl.get<AppMenuCubit>(), nullptr});
    screen->resize(1280, 800);
    screen->show();
}

void MainScreenFixture::logIn(const QString &username)
{
    // Waiting runs the event loop, which also lets the back-end in this thread answer. It never
    // looks at the password.
    QCoro::waitFor(sl.get<AuthCubit>()->login(username, QStringLiteral("secret")));
    ASSERT_TRUE(sl.get<AuthCubit>()->is<AuthAuthenticated>());
}

QList<QPushButton *> MainScreenFixture::menuEntries() const
{
    QList<QPushButton *> visible;
    for (QPushButton *entry : screen->findChildren<QPushButton *>(QStringLiteral("menuEntry"))) {
        // Asks whether the entry would show if the screen did, so hidden entries are left out even
        // when the window itself is not on display.
        if (entry->isVisibleTo(screen.get())) {
            visible << entry;
        }
    }
    return visible;
}

QStringList MainScreenFixture::menuTitles() const
{
    QStringList titles;
    for (QPushButton *entry : menuEntries()) {
        titles << entry->text();
    }
    return titles;
}

QString MainScreenFixture::highlightedTitle() const
{
    for (QPushButton *entry : menuEntries()) {
        if (entry->property("highlighted").toBool()) {
            return entry->text();
        }
    }
    return {};
}

QString MainScreenFixture::pageTitle() const
{
    auto *titleBar = screen->findChild<TopRightSideContent *>();
    return titleBar ? titleBar->title() : QString();
}

QWidget *MainScreenFixture::page() const
{
    auto *right = screen->findChild<RightSide *>();
    return right ? right->page() : nullptr;
}

void MainScreenFixture::choose(const QString &menuTitle)
{
    for (QPushButton *entry : menuEntries()) {
        if (entry->text() == menuTitle) {
            entry->click();
            return;
        }
    }
    // Does not stop the test: later checks still run, on the page that was there before.
    ADD_FAILURE() << "no menu entry " << menuTitle.toStdString();
}
