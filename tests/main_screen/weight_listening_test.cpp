#include "main_screen_fixture.h"

#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "core/platform/process_second_window_facility.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/client_display/data/client_display_service.h"
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"
#include "features/weight/data/weight_stream_service.h"
#include "scale_test_support.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

class WeightListeningTest : public MainScreenFixture {
protected:
    void SetUp() override
    {
        MainScreenFixture::SetUp();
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

    std::shared_ptr<WeightStreamService> reader() const { return sl.get<WeightStreamService>(); }
    std::shared_ptr<ClientDisplayService> clientDisplay() const { return sl.get<ClientDisplayService>(); }

    QJsonObject clientDisplayTexts() const
    {
        const QString texts = QCoro::waitFor(facility->windowTexts(*clientDisplay()->windowId()));
        return QJsonDocument::fromJson(texts.toUtf8()).object();
    }

    ScaleSimProcess scale;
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
    EXPECT_FALSE(reader()->isRunning());
    EXPECT_FALSE(clientDisplay()->isOpen());
    EXPECT_EQ(facility->openWindowCount(), 0);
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
}
