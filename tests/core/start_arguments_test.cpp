/*
 * Checks how the command line decides what the program shows, first as pure parsing, then by
 * starting the application in a host widget. The arguments become a StartArguments value; a client
 * display gets its own screen and no services, while other starts build the main application. The
 * started tests find their widgets by object name under the host. They share the global locator sl
 * and the PlatformServices instance, so each empties sl first, and a secure store in memory is set
 * before the main application starts.
 */
#include "app_main.h"
#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/dependencies/service_locator.h"
#include "core/dependencies/start_arguments.h"
#include "core/platform/platform_services.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "shell/main_screen.h"
#include "support/eventually.h"
#include "support/memory_secure_store.h"
#include "support/temporary_documents_directory.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(StartArguments, Table)
{
    struct Case {
        QStringList arguments;
        bool secondWindow;
        bool clientDisplay;
        QString companyName;
    };
    const QString display = QStringLiteral(R"({"windowType":"clientDisplay","companyName":"Coop Sud"})");
    // Each row holds the arguments, then the expected secondWindow, clientDisplay and companyName.
    // The same display text gives true, true and "Coop Sud" after "multi_window", but false, false
    // and an empty name after "something": the third argument counts only for a second window.
    const std::vector<Case> cases = {
        {{}, false, false, {}},
        {{QStringLiteral("multi_window"), QStringLiteral("1"), QString()}, true, false, {}},
        {{QStringLiteral("multi_window"), QStringLiteral("1")}, true, false, {}},
        {{QStringLiteral("multi_window"), QStringLiteral("1"), QStringLiteral("{}")}, true, false, {}},
        {{QStringLiteral("multi_window"), QStringLiteral("1"), display}, true, true, QStringLiteral("Coop Sud")},
        {{QStringLiteral("multi_window"), QStringLiteral("1"), QStringLiteral(R"({"windowType":"other"})")}, true, false, {}},
        // A malformed or non-object third argument counts as an empty object.
        {{QStringLiteral("multi_window"), QStringLiteral("1"), QStringLiteral("{not json")}, true, false, {}},
        {{QStringLiteral("multi_window"), QStringLiteral("1"), QStringLiteral("[1,2]")}, true, false, {}},
        {{QStringLiteral("something"), QStringLiteral("1"), display}, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const StartArguments parsed = StartArguments::parse(c.arguments);
        EXPECT_EQ(parsed.isSecondWindow, c.secondWindow);
        EXPECT_EQ(parsed.isClientDisplay(), c.clientDisplay);
        EXPECT_EQ(parsed.windowArguments.value(QStringLiteral("companyName")).toString(), c.companyName);
    }
}

TEST(AppMain, ClientDisplayWindowRegistersNoService)
{
    // Registrations left in sl by another test would spoil the count of zero expected below.
    sl.reset();
    QWidget host;
    const bool started = QCoro::waitFor(App::main(
        {QStringLiteral("multi_window"), QStringLiteral("1"), QStringLiteral(R"({"windowType":"clientDisplay"})")}, &host));
    EXPECT_TRUE(started);
    EXPECT_EQ(sl.registrationCount(), 0u);
    EXPECT_NE(host.findChild<QWidget *>(QStringLiteral("ClientDisplayScreen")), nullptr);
    EXPECT_EQ(host.findChild<QWidget *>(QStringLiteral("MainApp")), nullptr);
}

TEST(AppMain, MalformedSecondWindowArgumentStartsTheMainApplication)
{
    sl.reset();
    QWidget host;
    PlatformServices::instance().setSecureStore(std::make_shared<MemorySecureStore>());
    // The broken text leaves the window arguments empty, so no windowType asks for the client
    // display and the main application starts.
    const bool started = QCoro::waitFor(App::main(
        {QStringLiteral("multi_window"), QStringLiteral("1"), QStringLiteral("{oops")}, &host));
    EXPECT_TRUE(started);
    EXPECT_NE(host.findChild<QWidget *>(QStringLiteral("MainApp")), nullptr);
    sl.reset();
}

TEST(AppMain, NoArgumentsWireEverythingAndShowTheMainScreenWithItsGate)
{
    sl.reset();
    const auto documents = TemporaryDocumentsDirectory::install();
    PlatformServices::instance().setSecureStore(std::make_shared<MemorySecureStore>());
    auto host = std::make_unique<QWidget>();
    EXPECT_TRUE(QCoro::waitFor(App::main({}, host.get())));

    auto *mainApp = host->findChild<QWidget *>(QStringLiteral("MainApp"));
    ASSERT_NE(mainApp, nullptr);
    auto *screen = mainApp->findChild<MainScreen *>(QStringLiteral("MainScreen"));
    ASSERT_NE(screen, nullptr);
    // The gate checks the session on the fresh database and asks for the first administrator.
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::setup, 30000);
    EXPECT_EQ(screen->content()->objectName(), QStringLiteral("SetupScreen"));

    EXPECT_EQ(sl.get<AuthCubit>(), sl.get<AuthCubit>());
    EXPECT_EQ(sl.get<WeightCubit>(), sl.get<WeightCubit>());
    // Both results are alive while they are compared, so different pointers really mean two
    // objects and not one address used twice.
    EXPECT_NE(sl.get<AppMenuCubit>(), sl.get<AppMenuCubit>());
    // The widgets go before the registrations behind them, and the documents directory, a local of
    // the test, is let go last.
    host.reset();
    sl.reset();
}
