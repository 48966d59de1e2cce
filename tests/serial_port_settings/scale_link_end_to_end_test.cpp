/*
 * Drives the whole main window against a simulated scale, from log-in to the "Config Com" tab, the
 * weight reader and the weighing form. Each scale test starts the simulator, takes the port it
 * returns, logs in, saves that port through the real widgets and then checks what the shared
 * services do. Screen, reader, cubits and display meet through the service locator, so a setting
 * saved on the tab is observed in objects the tab does not expose. Much of the work is
 * asynchronous: a step that depends on an earlier one first waits for the view or cubit state that
 * marks its end.
 */
#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/parametrages/presentation/parametrages_tab_bar.h"
#include "features/serial_port_settings/presentation/serial_port_config.h"
#include "features/serial_port_settings/presentation/widgets/port_line_fields.h"
// Capture rule of the station
#include "features/serial_port_settings/presentation/widgets/capture_rule_fields.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
// Saved settings applied without a new log-in
#include "features/client_display/data/client_display_service.h"
#include "features/serial_port_settings/presentation/widgets/apply_settings_line.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "main_screen_fixture.h"
#include "scale_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

class ScaleLinkEndToEndTest : public MainScreenFixture {
protected:
    // Returns null after recording a failure, because the fatal ASSERT macros cannot be used in a
    // function that returns a value. Callers therefore check the pointer before using it.
    SerialPortConfig *openConfigCom()
    {
        choose(QStringLiteral("Paramétrages"));
        auto *tabBar = page() ? page()->findChild<ParametragesTabBar *>() : nullptr;
        if (!tabBar) {
            ADD_FAILURE() << "no settings page";
            return nullptr;
        }
        // The enum value serves both as the index of the tab to select and as the key of the view
        // to fetch, so the order of ParametragesTab has to match the order of the tabs in the bar.
        const int configCom = static_cast<int>(ParametragesTab::configCom);
        tabBar->tabs()->setCurrentIndex(configCom);
        return qobject_cast<SerialPortConfig *>(tabBar->tabView(configCom));
    }

    // The search goes through all descendants of the parent, so a page or a tab is enough as a
    // starting point. A missing button ends this helper with a fatal failure, but the calling test
    // carries on with its next line.
    void clickNamed(QWidget *parent, const QString &name)
    {
        auto *button = parent->findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The first weighing form of the weighing page, and its live weight.
    LiveWeightDisplay *openNewWeighingForm()
    {
        // Going through the menu again makes this usable several times in a test, each call asking
        // for a new weighing form. The result is null when no live weight is found, which callers
        // check.
        choose(QStringLiteral("Effectuer pesée"));
        if (!page()) {
            ADD_FAILURE() << "no weighing page";
            return nullptr;
        }
        clickNamed(page(), QStringLiteral("newWeighingButton"));
        return page()->findChild<LiveWeightDisplay *>();
    }

    // One simulator per test, since the fixture is built anew for each. Its start call hands back
    // the port to type on the tab, and the tests take an empty string as a failed start.
    ScaleSimProcess scale;
};

// A network indicator chosen on the "Config Com" tab is the one the weight reader reads at the
// next log-in.
TEST_F(ScaleLinkEndToEndTest, aNetworkIndicatorSavedOnTheTabIsReadAtTheNextLogIn)
{
    const QString port = scale.start({QStringLiteral("--mode"), QStringLiteral("constant")});
    ASSERT_FALSE(port.isEmpty());
    addUser(QStringLiteral("admin"), QStringLiteral("admin"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::mainLayout, timeout);
    // Nothing has been stored yet, so this log-in has no active link to start. The check gives the
    // later "is running" its meaning.
    EXPECT_FALSE(sl.get<WeightStreamService>()->isRunning());

    SerialPortConfig *tab = openConfigCom();
    ASSERT_NE(tab, nullptr);
    // Editing starts after the stored settings have been read, so that the end of the read does
    // not fall in the middle of the typing.
    ASSERT_EVENTUALLY(tab->settingsCubit()->is<GetSerialPortSettingsSuccess>(), timeout);
    clickNamed(tab, QStringLiteral("editSettingsButton"));
    QLineEdit *portField = tab->inputFields()->port()->comboBox()->lineEdit();
    // No selection is needed before typing, because nothing is stored and the field is empty.
    QTest::keyClicks(portField, port);
    // The click lands 8 pixels from the left edge at mid-height. Without a position, mouseClick
    // aims at the centre of the widget, which may lie outside the part of a check box that reacts.
    QTest::mouseClick(tab->activeSwitch(), Qt::LeftButton, {}, QPoint(8, tab->activeSwitch()->height() / 2));
    ASSERT_TRUE(tab->activeSwitch()->isChecked());
    clickNamed(tab, QStringLiteral("validateSettingsButton"));
    ASSERT_EVENTUALLY(tab->saveCubit()->is<UpdateSerialPortSettingsSuccess>(), timeout);
    // A save does not start the reader: the settings apply from the next log-in.
    EXPECT_FALSE(sl.get<WeightStreamService>()->isRunning());

    // The log-out is a coroutine: waitFor runs the event loop until it ends. The view is still
    // waited for separately, as it follows the change of session.
    QCoro::waitFor(sl.get<AuthCubit>()->logout());
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    ASSERT_EVENTUALLY(sl.get<WeightStreamService>()->isRunning(), timeout);
    // A running reader does not prove that frames arrive; a received weight shows that the saved
    // port is the one being read.
    ASSERT_EVENTUALLY(sl.get<WeightCubit>()->is<WeightReceived>(), timeout);
}

// Capture rule of the station: saved on the tab, it applies to the live weight at once and from
// each log-in; the reader's attempts to reach a lost scale end with the session.
TEST_F(ScaleLinkEndToEndTest, theCaptureRuleAppliesAtOnceAndAtLogInAndALogOutEndsTheReconnection)
{
    // The simulator repeats a 10 kg reading flagged as not stable. It parses as a weight, yet the
    // indicator rule must refuse to capture it, which the verdict below checks.
    const QString port = scale.start({QStringLiteral("--frames"), QStringLiteral("US,GS,+0010.00kg")});
    ASSERT_FALSE(port.isEmpty());
    addUser(QStringLiteral("admin"), QStringLiteral("admin"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::mainLayout, timeout);

    SerialPortConfig *tab = openConfigCom();
    ASSERT_NE(tab, nullptr);
    ASSERT_EVENTUALLY(tab->settingsCubit()->is<GetSerialPortSettingsSuccess>(), timeout);
    clickNamed(tab, QStringLiteral("editSettingsButton"));
    QTest::keyClicks(tab->inputFields()->port()->comboBox()->lineEdit(), port);
    QTest::mouseClick(tab->activeSwitch(), Qt::LeftButton, {}, QPoint(8, tab->activeSwitch()->height() / 2));
    QComboBox *rule = tab->captureRuleFields()->rule()->comboBox();
    // The entry is looked up by its stored code and not by its French title, so rewording the
    // title does not affect this step.
    rule->setCurrentIndex(rule->findData(QStringLiteral("indicator")));
    clickNamed(tab, QStringLiteral("validateSettingsButton"));
    ASSERT_EVENTUALLY(tab->saveCubit()->is<UpdateSerialPortSettingsSuccess>(), timeout);
    // The pointer is kept across the log-outs, so the checks before and after them look at the
    // same cubit.
    const std::shared_ptr<WeightCubit> weight = sl.get<WeightCubit>();
    EXPECT_EQ(weight->captureSettings().rule, CaptureRule::indicator);

    // Forgotten here, the rule comes back from the database at the next log-in.
    weight->applyCaptureSettings(CaptureSettingsEntity{});
    QCoro::waitFor(sl.get<AuthCubit>()->logout());
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    // The verdict is about a reading, so one has to arrive before it is examined.
    ASSERT_EVENTUALLY(weight->is<WeightReceived>(), timeout);
    EXPECT_EQ(weight->captureSettings().rule, CaptureRule::indicator);
    EXPECT_EQ(weight->captureVerdict().refusal, CaptureVerdict::unstableMessage);
    // The weight is received and displayed, but there is nothing to capture: reception and capture
    // are separate answers of the cubit.
    EXPECT_EQ(weight->captureWeight(), std::nullopt);

    const std::shared_ptr<WeightStreamService> reader = sl.get<WeightStreamService>();
    // Ending the simulator cuts the connection while the session is open, which puts the reader
    // into its retry state.
    scale.stopAndWait();
    ASSERT_EVENTUALLY(weight->is<WeightReconnecting>(), timeout);
    EXPECT_TRUE(reader->isReconnectionPending());
    QCoro::waitFor(sl.get<AuthCubit>()->logout());
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    // Without this, a reader left retrying could reconnect behind the log-in page with no user in
    // session.
    EXPECT_FALSE(reader->isReconnectionPending());
    EXPECT_TRUE(weight->is<WeightDisconnected>());
}

// A port saved on the tab waits for the next log-in, which the tab and the weighing form say;
// "Appliquer maintenant" restarts the reader on it (and opens the producer's window) at once.
TEST_F(ScaleLinkEndToEndTest, aPortSavedOnTheTabAppliesNowWithoutALogOut)
{
    const QString port = scale.start({QStringLiteral("--mode"), QStringLiteral("constant"), QStringLiteral("--weight"), QStringLiteral("40.5")});
    ASSERT_FALSE(port.isEmpty());
    // Nothing listens on the stored port: the reader keeps trying it.
    SerialPortSettingsCompanion stored;
    // These settings are written before the main screen opens, so the first log-in already finds
    // an active link and tries it.
    stored.portName = QStringLiteral("tcp://127.0.0.1:1");
    stored.isActive = true;
    stored.outputType = QStringLiteral("screen");
    QCoro::waitFor(database()->updateSerialPortSettings(stored));
    addUser(QStringLiteral("admin"), QStringLiteral("admin"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::mainLayout, timeout);
    const std::shared_ptr<WeightCubit> weight = sl.get<WeightCubit>();
    // Either state is accepted, because a refused connection may be seen as the error itself or as
    // the wait before the next attempt.
    ASSERT_EVENTUALLY(weight->is<WeightReconnecting>() || weight->is<WeightError>(), timeout);

    LiveWeightDisplay *live = openNewWeighingForm();
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->showsDisconnectedLine());
    EXPECT_EQ(live->settingsHint(), LiveWeightDisplay::settingsHintText);

    SerialPortConfig *tab = openConfigCom();
    ASSERT_NE(tab, nullptr);
    ASSERT_EVENTUALLY(tab->settingsCubit()->is<GetSerialPortSettingsSuccess>(), timeout);
    EXPECT_FALSE(tab->applySettingsLine()->isVisible());
    clickNamed(tab, QStringLiteral("editSettingsButton"));
    QLineEdit *portField = tab->inputFields()->port()->comboBox()->lineEdit();
    // The field holds the stored address here, so it is selected for the typed port to replace it;
    // otherwise the two would be joined.
    portField->selectAll();
    QTest::keyClicks(portField, port);
    clickNamed(tab, QStringLiteral("validateSettingsButton"));
    ASSERT_EVENTUALLY(tab->saveCubit()->is<UpdateSerialPortSettingsSuccess>(), timeout);
    ASSERT_EVENTUALLY(tab->applySettingsLine()->isVisible(), timeout);
    EXPECT_EQ(tab->applySettingsLine()->findChild<QLabel *>(QStringLiteral("applySettingsText"))->text(),
              QStringLiteral("Les nouveaux reglages s'appliqueront a la prochaine connexion"));
    // The save alone changes nothing of what runs.
    EXPECT_FALSE(weight->is<WeightReceived>());

    clickNamed(tab, QStringLiteral("applySettingsNowButton"));
    ASSERT_EVENTUALLY(weight->is<WeightReceived>(), timeout);
    // 40.5 has an exact binary form, so comparing the doubles for equality is sound.
    EXPECT_EQ(weight->as<WeightReceived>()->weight.kilograms(), 40.5);
    ASSERT_EVENTUALLY(sl.get<ClientDisplayService>()->isOpen(), timeout);
    // The line must be gone before the second save below, so that its return can be credited to
    // that save.
    ASSERT_EVENTUALLY(!tab->applySettingsLine()->isVisible(), timeout);

    // The form is opened and looked up again because the page was left for the settings in
    // between.
    live = openNewWeighingForm();
    ASSERT_NE(live, nullptr);
    // The live weight is written with three decimals: 40.5 becomes 40.500.
    ASSERT_EVENTUALLY_EQ(live->weightText(), QStringLiteral("40.500"), timeout);
    EXPECT_FALSE(live->showsDisconnectedLine());
    EXPECT_EQ(live->settingsHint(), QString());

    // Saved inactive and applied: the reader stops and the producer's window closes.
    tab = openConfigCom();
    ASSERT_NE(tab, nullptr);
    ASSERT_EVENTUALLY(tab->settingsCubit()->is<GetSerialPortSettingsSuccess>(), timeout);
    clickNamed(tab, QStringLiteral("editSettingsButton"));
    // The switch is on from the stored settings, so this one click turns it off.
    QTest::mouseClick(tab->activeSwitch(), Qt::LeftButton, {}, QPoint(8, tab->activeSwitch()->height() / 2));
    ASSERT_FALSE(tab->activeSwitch()->isChecked());
    clickNamed(tab, QStringLiteral("validateSettingsButton"));
    ASSERT_EVENTUALLY(tab->applySettingsLine()->isVisible(), timeout);
    clickNamed(tab, QStringLiteral("applySettingsNowButton"));
    ASSERT_EVENTUALLY(!sl.get<WeightStreamService>()->isRunning(), timeout);
    ASSERT_EVENTUALLY(!sl.get<ClientDisplayService>()->isOpen(), timeout);
}

// "Config Com", where the rule is chosen, is on the settings page, which only administrators see.
TEST_F(ScaleLinkEndToEndTest, anOperatorHasNoWayToTheCaptureRule)
{
    addUser(QStringLiteral("kofi"), QStringLiteral("operator"));
    openMainScreen();
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("kofi"));
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::mainLayout, timeout);
    // An empty menu would also lack the settings entry, so the next check counts for something
    // only once the menu has been filled.
    EXPECT_FALSE(menuTitles().isEmpty());
    EXPECT_FALSE(menuTitles().contains(QStringLiteral("Paramétrages")));
    // The search covers the whole screen: the tab is not merely hidden from an operator, it does
    // not exist.
    EXPECT_EQ(screen->findChild<SerialPortConfig *>(), nullptr);
}

} // namespace
