#include "main_screen_fixture.h"

#include "database_lock_holder.h"

#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "core/platform/platform_services.h"
#include "core/platform/process_second_window_facility.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/client_display/data/client_display_service.h"
#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "scale_test_support.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The real second-window facility, counting the windows asked for: a window asked for is known
// at once, before its process has started or failed.
class CountingWindowFacility : public ISecondWindowFacility {
public:
    explicit CountingWindowFacility(std::shared_ptr<ISecondWindowFacility> real) : _real(std::move(real)) {}

    QCoro::Task<qint64> createWindow(QString arguments) override
    {
        ++createdWindows;
        if (!sl.get<AuthCubit>()->is<AuthAuthenticated>()) {
            ++askedOutsideASession;
        }
        return _real->createWindow(std::move(arguments));
    }
    QCoro::Task<> setWindowTitle(qint64 windowId, QString title) override { return _real->setWindowTitle(windowId, std::move(title)); }
    QCoro::Task<> setWindowFrame(qint64 windowId, QRect frame) override { return _real->setWindowFrame(windowId, frame); }
    QCoro::Task<> showWindow(qint64 windowId) override { return _real->showWindow(windowId); }
    QCoro::Task<> closeWindow(qint64 windowId) override { return _real->closeWindow(windowId); }
    QCoro::Task<QString> invokeMethod(qint64 windowId, QString method, QString argument) override
    {
        return _real->invokeMethod(windowId, std::move(method), std::move(argument));
    }
    void setMethodHandler(MethodHandler handler) override { _real->setMethodHandler(std::move(handler)); }

    int createdWindows = 0;
    // Windows asked for while nobody was logged in.
    int askedOutsideASession = 0;

private:
    std::shared_ptr<ISecondWindowFacility> _real;
};

class WeightListeningTest : public MainScreenFixture {
protected:
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        counting = std::make_shared<CountingWindowFacility>(facility);
        PlatformServices::instance().setSecondWindowFacility(counting);
        addUser(QStringLiteral("admin"), QStringLiteral("admin"));
    }

    void storeSettings(const QString &portName, bool active, const QString &outputType, const QString &outputPortName = {})
    {
        SerialPortSettingsCompanion settings;
        settings.portName = portName;
        settings.isActive = active;
        settings.outputType = outputType;
        settings.outputPortName = outputPortName;
        QCoro::waitFor(database()->updateSerialPortSettings(settings));
    }

    void storeCompanyName(const QString &name)
    {
        CompanySettingsCompanion company;
        company.name = name;
        QCoro::waitFor(database()->updateCompanySettings(company));
    }

    void logInAsAdministrator()
    {
        openMainScreen();
        ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
        logIn(QStringLiteral("admin"));
    }

    // The database runs one statement at a time in order: once a later read has come back, the
    // settings read that the log-in started has been answered and handled.
    void letTheLogInReadTheSettings()
    {
        QCoro::waitFor(sl.get<GetSerialPortSettingsUseCase>()->call());
        QCoreApplication::processEvents();
    }

    // Likewise for the company read that comes before the client display opens: once it is
    // answered, a start-up that went on has asked for the window.
    void letTheLogInReadTheCompany()
    {
        QCoro::waitFor(sl.get<GetCompanySettingsUseCase>()->call());
        QCoreApplication::processEvents();
    }

    // Active settings in screen mode on a scale that sends readings all the time.
    void storeScreenModeScale()
    {
        const QString port = scale.start({QStringLiteral("--mode"), QStringLiteral("constant")});
        ASSERT_FALSE(port.isEmpty());
        storeSettings(port, true, QStringLiteral("screen"));
    }

    // Another program takes a write lock on the database the moment the first session begins,
    // before the main screen asks for the settings: the settings read waits for it.
    void holdTheDatabaseWhenTheSessionBegins()
    {
        QObject::connect(sl.get<AuthCubit>().get(), &CubitBase::stateChanged, &hooks, [this] {
            if (!databaseHeld && sl.get<AuthCubit>()->is<AuthAuthenticated>()) {
                databaseHeld = true;
                ASSERT_TRUE(databaseLock.lock(documents->filePath(QStringLiteral("tarvelo.db"))));
            }
        });
    }

    // The first session ends as soon as the main screen has begun its start-up.
    void logOutWhenTheSessionBegins()
    {
        QObject::connect(sl.get<AuthCubit>().get(), &CubitBase::stateChanged, &hooks, [this] {
            if (!loggedOut && sl.get<AuthCubit>()->is<AuthAuthenticated>()) {
                loggedOut = true;
                sl.get<AuthCubit>()->logout();
            }
        });
    }

    // Screen-mode settings; a log-in whose session ends as it begins, its settings read held by
    // another program's lock until the test releases it.
    void logInAndOutWhileTheSettingsReadWaits()
    {
        storeScreenModeScale();
        holdTheDatabaseWhenTheSessionBegins();
        openMainScreen();
        ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
        logOutWhenTheSessionBegins();
        logInThrough(QStringLiteral("admin"));
    }

    // A log-in whatever the session becomes meanwhile.
    void logInThrough(const QString &username)
    {
        QCoro::waitFor(sl.get<AuthCubit>()->login(username, QStringLiteral("secret")));
    }

    std::shared_ptr<WeightCubit> liveWeight() const { return sl.get<WeightCubit>(); }

    std::shared_ptr<WeightStreamService> reader() const { return sl.get<WeightStreamService>(); }
    std::shared_ptr<ClientDisplayService> clientDisplay() const { return sl.get<ClientDisplayService>(); }

    QJsonObject clientDisplayTexts() const
    {
        const QString texts = QCoro::waitFor(facility->windowTexts(*clientDisplay()->windowId()));
        return QJsonDocument::fromJson(texts.toUtf8()).object();
    }

    ScaleSimProcess scale;
    std::shared_ptr<CountingWindowFacility> counting;
    DatabaseLockHolder databaseLock;
    bool databaseHeld = false;
    bool loggedOut = false;
    QObject hooks;
};

} // namespace

TEST_F(WeightListeningTest, NoSettingsOrInactiveSettingsStartNothing)
{
    const QString port = scale.start({QStringLiteral("--mode"), QStringLiteral("constant")});
    ASSERT_FALSE(port.isEmpty());
    logInAsAdministrator();
    letTheLogInReadTheSettings();
    EXPECT_FALSE(reader()->isRunning());

    storeSettings(port, false, QStringLiteral("screen"));
    QCoro::waitFor(sl.get<AuthCubit>()->logout());
    logIn(QStringLiteral("admin"));
    letTheLogInReadTheSettings();
    // Starting the live weight would have left its initial state at once.
    EXPECT_TRUE(liveWeight()->is<WeightInitial>());
    EXPECT_FALSE(reader()->isRunning());
    letTheLogInReadTheCompany();
    EXPECT_TRUE(liveWeight()->is<WeightInitial>());
    EXPECT_FALSE(clientDisplay()->isOpen());
    EXPECT_EQ(counting->createdWindows, 0);
    EXPECT_EQ(facility->openWindowCount(), 0);
}

// The scale start-up of a log-in belongs to that session: a log-out in the middle of it drops
// what is left of it, and a quick log-out and log-in runs only the new session's start-up.
TEST_F(WeightListeningTest, ALogOutWhileTheSettingsAreReadStartsNothing)
{
    ASSERT_NO_FATAL_FAILURE(logInAndOutWhileTheSettingsReadWaits());
    EXPECT_TRUE(sl.get<AuthCubit>()->is<AuthUnauthenticated>());

    databaseLock.release();
    letTheLogInReadTheSettings();
    EXPECT_TRUE(liveWeight()->is<WeightInitial>());
    letTheLogInReadTheCompany();
    EXPECT_TRUE(liveWeight()->is<WeightInitial>());
    EXPECT_FALSE(reader()->isRunning());
    EXPECT_EQ(counting->createdWindows, 0);
}

TEST_F(WeightListeningTest, ALogOutWhileTheLiveWeightStartsOpensNoWindow)
{
    storeScreenModeScale();
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    QObject::connect(liveWeight().get(), &CubitBase::stateChanged, &hooks, [this] {
        if (!loggedOut && liveWeight()->is<WeightConnecting>()) {
            loggedOut = true;
            sl.get<AuthCubit>()->logout();
        }
    });
    logInThrough(QStringLiteral("admin"));
    ASSERT_EVENTUALLY(loggedOut, timeout);
    EXPECT_EQ(screen->view(), MainScreen::View::login);
    // Readings reach the live weight only once its start has returned to the start-up, which
    // then would have asked for the company before opening the window.
    ASSERT_EVENTUALLY(liveWeight()->is<WeightReceived>(), timeout);
    letTheLogInReadTheCompany();
    EXPECT_EQ(counting->createdWindows, 0);
    EXPECT_FALSE(clientDisplay()->isOpen());
}

TEST_F(WeightListeningTest, AQuickLogOutAndLogInRunsOneStartUp)
{
    ASSERT_NO_FATAL_FAILURE(logInAndOutWhileTheSettingsReadWaits());
    // The next log-in comes while the first start-up still waits for its settings.
    QTimer::singleShot(200, [this] { databaseLock.release(); });
    logIn(QStringLiteral("admin"));
    ASSERT_EVENTUALLY(clientDisplay()->isOpen(), timeout);
    letTheLogInReadTheSettings();
    letTheLogInReadTheCompany();
    EXPECT_EQ(counting->createdWindows, 1);
    EXPECT_EQ(counting->askedOutsideASession, 0);
}

TEST_F(WeightListeningTest, ScreenModeOpensTheClientDisplayWithTheCompanyName)
{
    const QString port = scale.start({QStringLiteral("--mode"), QStringLiteral("constant")});
    ASSERT_FALSE(port.isEmpty());
    storeSettings(port, true, QStringLiteral("screen"));

    // Without a company record the window shows no name.
    logInAsAdministrator();
    ASSERT_EVENTUALLY(reader()->isRunning(), timeout);
    ASSERT_EVENTUALLY(clientDisplay()->isOpen(), timeout);
    EXPECT_EQ(facility->openWindowCount(), 1);
    EXPECT_FALSE(clientDisplayTexts().contains(QStringLiteral("companyName")));

    // The next log-in opens it again (brought forward), now with the stored name.
    storeCompanyName(QStringLiteral("Coopérative de Daloa"));
    QCoro::waitFor(clientDisplay()->closeWindow());
    ASSERT_EVENTUALLY_EQ(facility->openWindowCount(), 0, timeout);
    QCoro::waitFor(sl.get<AuthCubit>()->logout());
    logIn(QStringLiteral("admin"));
    ASSERT_EVENTUALLY(clientDisplay()->isOpen(), timeout);
    EXPECT_EQ(clientDisplayTexts().value(QStringLiteral("companyName")).toString(), QStringLiteral("Coopérative de Daloa"));

    // The main screen going away closes the window and stops the reader for good.
    screen.reset();
    ASSERT_EVENTUALLY_EQ(facility->openWindowCount(), 0, timeout);
    EXPECT_TRUE(reader()->isDisposed());
}

TEST_F(WeightListeningTest, RepeaterModeStartsTheReaderAndOpensNoWindow)
{
    const QString port = scale.start({QStringLiteral("--mode"), QStringLiteral("constant")});
    ASSERT_FALSE(port.isEmpty());
    IndicatorServer repeater;
    storeSettings(port, true, QStringLiteral("repeater"), repeater.portName());

    logInAsAdministrator();
    ASSERT_EVENTUALLY(reader()->isRunning(), timeout);
    // The scale's text reaches the repeater display, so the reader really runs.
    ASSERT_EVENTUALLY(!repeater.received().isEmpty(), timeout);
    EXPECT_FALSE(clientDisplay()->isOpen());
    EXPECT_EQ(facility->openWindowCount(), 0);
    choose(QStringLiteral("Effectuer pesée"));
    auto *reopen = page()->findChild<QPushButton *>(QStringLiteral("openClientWindowButton"));
    ASSERT_NE(reopen, nullptr);
    EXPECT_FALSE(reopen->isVisible()) << "no producer's window in repeater mode";
}

// The producer's window, once closed (here through its own process, which the service is not
// told of, as when the producer's side closes it), is opened again from the weighing page by the
// administrator and the operator alike; outside screen mode nothing is offered. The page may be
// open before the log-in's start-up has read the output mode: it shows the button once it has.
TEST_F(WeightListeningTest, TheWeighingPageOpensTheProducersWindowAgainOnceClosed)
{
    storeScreenModeScale();
    storeCompanyName(QStringLiteral("Coopérative de Daloa"));
    addUser(QStringLiteral("kofi"), QStringLiteral("operator"));
    openMainScreen();
    int created = 0;
    for (const QString &user : {QStringLiteral("admin"), QStringLiteral("kofi")}) {
        SCOPED_TRACE(user.toStdString());
        ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
        logIn(user);
        // The page comes before the start-up has read the settings.
        choose(QStringLiteral("Effectuer pesée"));
        auto *reopen = page()->findChild<QPushButton *>(QStringLiteral("openClientWindowButton"));
        ASSERT_NE(reopen, nullptr);
        // The window that the start-up opens, last of its steps.
        ASSERT_EVENTUALLY(counting->createdWindows == created + 1 && clientDisplay()->isOpen(), timeout);
        ASSERT_EVENTUALLY(reopen->isVisible(), timeout);
        EXPECT_EQ(reopen->text(), QStringLiteral("Ouvrir l'ecran client"));
        QCoro::waitFor(facility->closeWindow(*clientDisplay()->windowId()));
        ASSERT_EVENTUALLY_EQ(facility->openWindowCount(), 0, timeout);

        QTest::mouseClick(reopen, Qt::LeftButton);
        ASSERT_EVENTUALLY_EQ(counting->createdWindows, created + 2, timeout);
        ASSERT_EVENTUALLY_EQ(facility->openWindowCount(), 1, timeout);
        // The window is counted as soon as its process starts; the service calls it open once it answers.
        ASSERT_EVENTUALLY(clientDisplay()->isOpen(), timeout);
        EXPECT_EQ(clientDisplayTexts().value(QStringLiteral("companyName")).toString(), QStringLiteral("Coopérative de Daloa"));
        // The readings reach the new window.
        ASSERT_EVENTUALLY(clientDisplayTexts().value(QStringLiteral("connectionBadge")).toString().endsWith(QStringLiteral(" Connecte")), timeout);

        // Asked while it is open, it is only brought forward.
        QTest::mouseClick(reopen, Qt::LeftButton);
        letTheLogInReadTheCompany();
        EXPECT_EQ(facility->openWindowCount(), 1);
        EXPECT_EQ(counting->createdWindows, created + 2);

        // The producer's side closes it before the log-out, so the next start-up opens a new one.
        QCoro::waitFor(facility->closeWindow(*clientDisplay()->windowId()));
        ASSERT_EVENTUALLY_EQ(facility->openWindowCount(), 0, timeout);
        QCoro::waitFor(sl.get<AuthCubit>()->logout());
        created += 2;
    }
}
