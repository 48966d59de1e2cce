#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/parametrages/presentation/parametrages_tab_bar.h"
#include "features/serial_port_settings/presentation/serial_port_config.h"
#include "features/serial_port_settings/presentation/widgets/port_line_fields.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "main_screen_fixture.h"
#include "scale_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

class ScaleLinkEndToEndTest : public MainScreenFixture {
protected:
    SerialPortConfig *openConfigCom()
    {
        choose(QStringLiteral("Paramétrages"));
        auto *tabBar = page() ? page()->findChild<ParametragesTabBar *>() : nullptr;
        if (!tabBar) {
            ADD_FAILURE() << "no settings page";
            return nullptr;
        }
        const int configCom = static_cast<int>(ParametragesTab::configCom);
        tabBar->tabs()->setCurrentIndex(configCom);
        return qobject_cast<SerialPortConfig *>(tabBar->tabView(configCom));
    }

    void clickNamed(QWidget *parent, const QString &name)
    {
        auto *button = parent->findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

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
    EXPECT_FALSE(sl.get<WeightStreamService>()->isRunning());

    SerialPortConfig *tab = openConfigCom();
    ASSERT_NE(tab, nullptr);
    ASSERT_EVENTUALLY(tab->settingsCubit()->is<GetSerialPortSettingsSuccess>(), timeout);
    clickNamed(tab, QStringLiteral("editSettingsButton"));
    QLineEdit *portField = tab->inputFields()->port()->comboBox()->lineEdit();
    QTest::keyClicks(portField, port);
    QTest::mouseClick(tab->activeSwitch(), Qt::LeftButton, {}, QPoint(8, tab->activeSwitch()->height() / 2));
    ASSERT_TRUE(tab->activeSwitch()->isChecked());
    clickNamed(tab, QStringLiteral("validateSettingsButton"));
    ASSERT_EVENTUALLY(tab->saveCubit()->is<UpdateSerialPortSettingsSuccess>(), timeout);
    // A save does not start the reader: the settings apply from the next log-in.
    EXPECT_FALSE(sl.get<WeightStreamService>()->isRunning());

    QCoro::waitFor(sl.get<AuthCubit>()->logout());
    ASSERT_EVENTUALLY_EQ(screen->view(), MainScreen::View::login, timeout);
    logIn(QStringLiteral("admin"));
    ASSERT_EVENTUALLY(sl.get<WeightStreamService>()->isRunning(), timeout);
    ASSERT_EVENTUALLY(sl.get<WeightCubit>()->is<WeightReceived>(), timeout);
}

} // namespace
