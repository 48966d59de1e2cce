/*
 * Exercises the serial port settings tab alone, on a real database file in a temporary folder and
 * with a port listing the test controls. The fixture registers both in the global service locator
 * and wires the feature, after which openTab builds the tab through the same registry as the
 * settings page. Tests act on the widgets, wait for the cubits to reach a state, then read the
 * database back through the use cases, so what is shown and what is stored are checked
 * independently. Settings to be displayed must be stored, and port names listed, before the tab is
 * opened.
 */
#include "core/common/app_notice.h"
#include "core/database/app_database.h"
#include "core/dependencies/injection_container.h"
#include "core/dependencies/service_locator.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"
#include "features/serial_port_settings/presentation/serial_port_config.h"
#include "features/serial_port_settings/presentation/widgets/output_type_choice.h"
#include "features/serial_port_settings/presentation/widgets/port_line_fields.h"
// Capture rule of the station
#include "core/common/app_text_input.h"
#include "features/serial_port_settings/domain/usecases/get_capture_settings_use_case.h"
#include "features/serial_port_settings/presentation/widgets/capture_rule_fields.h"
#include "features/weight/data/scale_port_access.h"

#include "features/serial_port_settings/presentation/serial_port_test_dialog.h"
#include "scale_test_support.h"
#include "support/eventually.h"
#include "support/not_a_database_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Upper bound in milliseconds for each wait; a wait ends as soon as its condition holds, so a
// generous value costs time only when a test fails.
constexpr int timeout = 10000;

// The system's serial ports cannot be plugged in by a test: the listing is the test's, the
// reading the real one.
class ListedPorts : public IPortAccess {
public:
    QStringList availablePortNames() override { return names; }
    // Reading is forwarded to the real access object, which lets the port test dialog talk to an
    // actual local connection while the listing stays artificial.
    std::unique_ptr<PortReading> startReading(const SerialPortSettingsEntity &settings) override { return real.startReading(settings); }

    // Returned afresh at each listing, so a test may change it between two openings of the tab.
    QStringList names;
    ScalePortAccess real;
};

// Gives the visible texts in display order, so comparisons with it check the order of the entries
// as well as their presence.
QStringList itemsOf(LabelledDropdown *dropdown)
{
    QStringList items;
    for (int i = 0; i < dropdown->comboBox()->count(); ++i) {
        items << dropdown->comboBox()->itemText(i);
    }
    return items;
}

class SerialPortConfigTest : public ::testing::Test {
protected:
    // The locator is global and outlives a test, so it is emptied first. The database and the port
    // access are registered before the feature that uses them is wired.
    void SetUp() override
    {
        sl.reset();
        sl.registerInstance<AppDatabase>(database);
        sl.registerInstance<IPortAccess>(ports);
        wiring::_initSerialPortSettingsFeature();
    }
    void TearDown() override
    {
        // The tab goes first, while the services it was built with are still registered.
        tab.reset();
        sl.reset();
    }

    std::optional<SerialPortSettingsEntity> stored()
    {
        // An empty optional means that nothing was ever saved. A failed read throws instead, so it
        // cannot be mistaken for an empty database in checks that expect nothing stored.
        return QCoro::waitFor(sl.get<GetSerialPortSettingsUseCase>()->call())
            .fold([](const Failure &) -> std::optional<SerialPortSettingsEntity> { throw std::runtime_error("read failed"); },
                  [](const std::optional<SerialPortSettingsEntity> &settings) { return settings; });
    }

    void store(const SerialPortSettingsEntity &settings)
    {
        // Goes through the use case and not the form, which allows values the form would refuse,
        // such as a port name unknown to this system.
        QCoro::waitFor(sl.get<UpdateSerialPortSettingsUseCase>()->call(settings));
    }

    // The tab as the settings page builds it, once its settings are read.
    void openTab()
    {
        // The new tab is built before reset destroys the previous one, so pointers to the old
        // tab's widgets are dangling after this call. The cast yields null if the registry builds
        // another type of widget.
        tab.reset(qobject_cast<SerialPortConfig *>(ParametragesTabRegistry::instance().build(ParametragesTab::configCom)));
        ASSERT_NE(tab, nullptr);
        tab->resize(900, 900);
        // Showing the tab is needed for the visibility checks: a child of a hidden window reports
        // itself as not visible.
        tab->show();
        // A fatal failure here leaves this helper but not the test, which is why tests wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EVENTUALLY(tab->settingsCubit()->is<GetSerialPortSettingsSuccess>(), timeout);
    }

    void click(const QString &buttonName)
    {
        auto *button = tab->findChild<QPushButton *>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName.toStdString();
        // A simulated click could be aimed at a button the user cannot see. Requiring visibility
        // makes every use of this helper also a check that the button is offered in the current
        // mode.
        ASSERT_TRUE(button->isVisible()) << buttonName.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void type(LabelledDropdown *port, const QString &text)
    {
        // Selecting first makes the typed text replace the old one. With an empty text no key is
        // sent and the old value would stay.
        port->comboBox()->lineEdit()->selectAll();
        QTest::keyClicks(port->comboBox()->lineEdit(), text);
    }

    void choose(LabelledDropdown *dropdown, const QVariant &value)
    {
        // Looks for the stored value behind the entry, not its label. A value that is not offered
        // gives -1 and fails here, since setCurrentIndex(-1) would silently clear the choice.
        const int index = dropdown->comboBox()->findData(value);
        ASSERT_GE(index, 0);
        dropdown->comboBox()->setCurrentIndex(index);
    }

    // Valider, then the end of the save and of the read it starts.
    void saveForm()
    {
        click(QStringLiteral("validateSettingsButton"));
        ASSERT_EVENTUALLY(tab->saveCubit()->is<UpdateSerialPortSettingsSuccess>(), timeout);
        ASSERT_EVENTUALLY(tab->settingsCubit()->is<GetSerialPortSettingsSuccess>(), timeout);
    }

    // Declared before the database because the file path is taken from it. Members are destroyed
    // in reverse order, so the database is let go before the folder is deleted.
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(dir.filePath(QStringLiteral("tarvelo.db")));
    // Shared with the locator, so names set here by a test are the ones the tab lists.
    std::shared_ptr<ListedPorts> ports = std::make_shared<ListedPorts>();
    std::unique_ptr<SerialPortConfig> tab;
};

TEST_F(SerialPortConfigTest, thePortLabelCountsTheDetectedPortsOnlyAndAStoredPortComesFirst)
{
    struct Case {
        QStringList detected;
        QString storedPort;
        QString label;
        QStringList items;
    };
    // The label counts detected ports, the list may hold one more. With ttyUSB9 stored and nothing
    // detected, the label says none while the list has one entry. With two detected and a tcp
    // address stored, the label says 2 and the list has three, the address first. A stored port
    // that is also detected, ttyS1, is neither repeated nor moved.
    const QList<Case> cases = {
        {{}, {}, QStringLiteral("Port (aucun detecte)"), {}},
        {{QStringLiteral("/dev/ttyS0")}, {}, QStringLiteral("Port (1 disponible)"), {QStringLiteral("/dev/ttyS0")}},
        {{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1"), QStringLiteral("/dev/ttyUSB0")},
         QStringLiteral("/dev/ttyS1"),
         QStringLiteral("Port (3 disponibles)"),
         {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1"), QStringLiteral("/dev/ttyUSB0")}},
        {{}, QStringLiteral("/dev/ttyUSB9"), QStringLiteral("Port (aucun detecte)"), {QStringLiteral("/dev/ttyUSB9")}},
        {{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")},
         QStringLiteral("tcp://127.0.0.1:4001"),
         QStringLiteral("Port (2 disponibles)"),
         {QStringLiteral("tcp://127.0.0.1:4001"), QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label.toStdString() + " " + c.storedPort.toStdString());
        // Both the listing and the stored port are set before opening, because the tab takes them
        // in when it is built and read.
        ports->names = c.detected;
        SerialPortSettingsEntity settings;
        settings.portName = c.storedPort;
        store(settings);
        ASSERT_NO_FATAL_FAILURE(openTab());
        LabelledDropdown *port = tab->inputFields()->port();
        EXPECT_EQ(port->label(), c.label);
        EXPECT_EQ(itemsOf(port), c.items);
        // With no stored port the field has no value at all, as opposed to an empty string.
        EXPECT_EQ(port->text(), c.storedPort.isEmpty() ? std::nullopt : std::optional<QString>(c.storedPort));
        // The stored input port is not added to the output side, which offers the detected ports
        // alone.
        EXPECT_EQ(itemsOf(tab->outputFields()->port()), c.detected);
    }
}

TEST_F(SerialPortConfigTest, savingAnUntouchedEmptyFormStoresTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    // Nothing stored: every choice reads "Selectionner", the link is off and the screen chosen.
    for (LabelledDropdown *dropdown : tab->findChildren<LabelledDropdown *>()) {
        // The capture rule has its default value, "Toute lecture", even before anything is saved.
        if (dropdown != tab->captureRuleFields()->rule()) {
            EXPECT_EQ(dropdown->value(), std::nullopt) << dropdown->label().toStdString();
        }
    }
    // "Selectionner" is a placeholder and not an entry, so the current text is empty and the
    // dropdown has no value to save by mistake.
    EXPECT_EQ(tab->inputFields()->baudRate()->comboBox()->currentText(), QString());
    EXPECT_EQ(tab->inputFields()->baudRate()->comboBox()->placeholderText(), QStringLiteral("Selectionner"));
    EXPECT_FALSE(tab->activeSwitch()->isChecked());
    EXPECT_EQ(tab->activeSwitch()->text(), QStringLiteral("Inactive"));
    EXPECT_TRUE(tab->screenChoice()->isChecked());
    // The fields stay locked until "Modifier" is clicked.
    EXPECT_FALSE(tab->inputFields()->isEnabled());

    click(QStringLiteral("editSettingsButton"));
    EXPECT_TRUE(tab->isEditing());
    ASSERT_NO_FATAL_FAILURE(saveForm());
    EXPECT_FALSE(tab->isEditing());
    ASSERT_NE(AppNotice::current(tab.get()), nullptr);
    EXPECT_EQ(AppNotice::current(tab.get())->text(), QStringLiteral("Configuration sauvegardee"));

    std::optional<SerialPortSettingsEntity> settings = stored();
    ASSERT_TRUE(settings.has_value());
    // The identifier and the update time are filled in when the row is saved. Clearing them lets
    // all the remaining fields be compared at once with a default entity.
    settings->id.reset();
    settings->updatedAt.reset();
    EXPECT_EQ(*settings, SerialPortSettingsEntity{});
}

TEST_F(SerialPortConfigTest, repeaterShowsTheOutputSectionAndScreenHidesItKeepingItsValues)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    // The screen is the default output, so the section starts hidden.
    EXPECT_FALSE(tab->outputSection()->isVisible());
    click(QStringLiteral("editSettingsButton"));
    QTest::mouseClick(tab->repeaterChoice(), Qt::LeftButton);
    EXPECT_TRUE(tab->outputSection()->isVisible());
    EXPECT_TRUE(tab->repeaterChoice()->showsCheckMark());
    EXPECT_FALSE(tab->screenChoice()->showsCheckMark());
    type(tab->outputFields()->port(), QStringLiteral("/dev/ttyUSB1"));
    // Output values are entered while the section is visible, then the choice goes back to the
    // screen to see whether hiding it loses them.
    choose(tab->outputFields()->baudRate(), qint64(19200));
    choose(tab->outputFields()->parity(), QStringLiteral("odd"));

    QTest::mouseClick(tab->screenChoice(), Qt::LeftButton);
    EXPECT_FALSE(tab->outputSection()->isVisible());
    ASSERT_NO_FATAL_FAILURE(saveForm());

    const std::optional<SerialPortSettingsEntity> settings = stored();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->outputType, QStringLiteral("screen"));
    EXPECT_EQ(settings->outputPortName, QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(settings->outputBaudRate, 19200);
    EXPECT_EQ(settings->outputParity, QStringLiteral("odd"));
    // This dropdown was never touched: the missing choice is saved as the default of 8 data bits,
    // next to the 19200 and "odd" that were chosen.
    EXPECT_EQ(settings->outputDataBits, 8);
}

TEST_F(SerialPortConfigTest, aTypedNameThatNamesNoPortIsRefusedUnderTheField)
{
    // A bare name without a /dev/ prefix, so that its acceptance below can come from the listing
    // alone.
    ports->names = {QStringLiteral("ttyFAKE0")};
    struct Case {
        QString typed;
        bool accepted;
    };
    // A name passes if it is listed, is a device path, or is a tcp address with a host and a port
    // from 1 to 65535. The cases sit on both sides of these limits: 65535 passes, 0 and 65536 do
    // not, and a missing host, a missing port or a trailing path is refused. COM3 fails because it
    // is neither listed nor of an accepted form.
    const QList<Case> cases = {
        {QStringLiteral("ttyFAKE0"), true},
        {QStringLiteral("/dev/ttyUSB7"), true},
        {QStringLiteral("tcp://127.0.0.1:4001"), true},
        {QStringLiteral("tcp://balance.local:65535"), true},
        {QStringLiteral("COM3"), false},
        {QStringLiteral("tcp://127.0.0.1"), false},
        {QStringLiteral("tcp://127.0.0.1:0"), false},
        {QStringLiteral("tcp://127.0.0.1:65536"), false},
        {QStringLiteral("tcp://:4001"), false},
        {QStringLiteral("tcp://127.0.0.1:4001/x"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_NO_FATAL_FAILURE(openTab());
        // Earlier rounds have saved their accepted names in the same database, so a refused name
        // is compared with what was there just before and not with an empty database.
        const std::optional<SerialPortSettingsEntity> before = stored();
        click(QStringLiteral("editSettingsButton"));
        type(tab->inputFields()->port(), c.typed);
        if (c.accepted) {
            ASSERT_NO_FATAL_FAILURE(saveForm());
            EXPECT_EQ(tab->inputFields()->port()->errorText(), QString());
            EXPECT_EQ(stored()->portName, c.typed);
        } else {
            // The plain click replaces saveForm here, which would wait in vain for a save that
            // must not happen.
            click(QStringLiteral("validateSettingsButton"));
            EXPECT_EQ(tab->inputFields()->port()->errorText(), QStringLiteral("Port invalide"));
            EXPECT_TRUE(tab->isEditing());
            // The tab is new in each round, so the initial state shows that no save was even
            // begun, not just that none succeeded.
            EXPECT_TRUE(tab->saveCubit()->is<UpdateSerialPortSettingsInitial>());
            EXPECT_EQ(stored(), before);
        }
    }
}

TEST_F(SerialPortConfigTest, annulerPutsBackTheStoredValuesAndAStoredNameStaysAcceptable)
{
    SerialPortSettingsEntity settings;
    // Stored directly, because the form refuses this name when it is typed. The other values also
    // differ from the defaults, so a return to defaults on cancel would be noticed.
    settings.portName = QStringLiteral("COM3");
    settings.baudRate = 4800;
    settings.parity = QStringLiteral("mark");
    settings.isActive = true;
    store(settings);
    ASSERT_NO_FATAL_FAILURE(openTab());
    // A parity this screen does not offer is shown as stored.
    EXPECT_EQ(tab->inputFields()->parity()->comboBox()->currentText(), QStringLiteral("mark"));
    // The unknown stored parity takes the first place in the list, which moves "Aucune" to index
    // 1.
    EXPECT_EQ(tab->inputFields()->parity()->comboBox()->itemText(1), QStringLiteral("Aucune"));
    click(QStringLiteral("editSettingsButton"));
    type(tab->inputFields()->port(), QStringLiteral("/dev/ttyACM0"));
    choose(tab->inputFields()->baudRate(), qint64(115200));
    // The link was stored as active, so the click turns it off and gives the cancel something to
    // undo.
    QTest::mouseClick(tab->activeSwitch(), Qt::LeftButton, {}, QPoint(8, tab->activeSwitch()->height() / 2));
    EXPECT_FALSE(tab->activeSwitch()->isChecked());
    click(QStringLiteral("cancelSettingsButton"));
    EXPECT_FALSE(tab->isEditing());
    EXPECT_EQ(tab->inputFields()->port()->text(), QStringLiteral("COM3"));
    // The rate goes from the chosen 115200 back to the stored 4800, without another opening of the
    // tab.
    EXPECT_EQ(tab->inputFields()->baudRate()->value(), QVariant(qint64(4800)));
    EXPECT_TRUE(tab->activeSwitch()->isChecked());
    EXPECT_EQ(tab->activeSwitch()->text(), QStringLiteral("Active"));

    // The stored name is kept as it is, even though it names no port of this system.
    click(QStringLiteral("editSettingsButton"));
    // Saving unchanged must succeed, otherwise a station with such a name could not change any
    // other setting without also changing its port.
    ASSERT_NO_FATAL_FAILURE(saveForm());
    EXPECT_EQ(stored()->portName, QStringLiteral("COM3"));
}

TEST_F(SerialPortConfigTest, aFailedReadShowsTheErrorInsteadOfTheForm)
{
    const QString path = dir.filePath(QStringLiteral("garbage.db"));
    ASSERT_TRUE(writeNotADatabaseFile(path));
    // The fixture has already wired the feature to a good database. Emptying the locator removes
    // that wiring, so the ports are registered and the feature wired again on the unreadable file.
    sl.reset();
    sl.registerInstance<AppDatabase>(std::make_shared<AppDatabase>(path));
    sl.registerInstance<IPortAccess>(ports);
    wiring::_initSerialPortSettingsFeature();
    // The failing read may print to the standard output, which is kept out of the test log. The
    // capture has to be closed in any case, so the result of the wait goes into a variable and is
    // asserted after the capture ends.
    testing::internal::CaptureStdout();
    // openTab is not used, since it waits for a successful read.
    tab.reset(qobject_cast<SerialPortConfig *>(ParametragesTabRegistry::instance().build(ParametragesTab::configCom)));
    tab->show();
    const bool failed = QTest::qWaitFor([this] { return tab->settingsCubit()->is<GetSerialPortSettingsFailure>(); }, timeout);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(failed);
    auto *error = tab->findChild<QLabel *>(QStringLiteral("settingsErrorText"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("Erreur: ") + tab->settingsCubit()->as<GetSerialPortSettingsFailure>()->failure.message());
    // The form still exists but is hidden, so default values cannot be taken for stored ones or
    // saved over them.
    EXPECT_FALSE(tab->findChild<QWidget *>(QStringLiteral("serialPortForm"))->isVisible());
}

TEST_F(SerialPortConfigTest, testerOpensThePortTestOnTheInputSideOfTheForm)
{
    // A local server that plays the indicator, so the dialog opens a real connection and no
    // hardware is needed.
    IndicatorServer indicator;
    ASSERT_NO_FATAL_FAILURE(openTab());
    // "Tester" shows once an input port is chosen.
    EXPECT_FALSE(tab->findChild<QPushButton *>(QStringLiteral("testPortButton"))->isVisible());
    click(QStringLiteral("editSettingsButton"));
    EXPECT_FALSE(tab->findChild<QPushButton *>(QStringLiteral("editSettingsButton"))->isVisible());
    // The address is typed and not saved: the test dialog must work from the form as it stands,
    // not from the database.
    type(tab->inputFields()->port(), indicator.portName());
    choose(tab->inputFields()->baudRate(), qint64(19200));
    click(QStringLiteral("testPortButton"));

    // The click returns while the dialog is open. It is modal for the user without blocking the
    // code, which lets the test go on using it.
    auto *dialog = tab->findChild<SerialPortTestDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    // 19200 was chosen above; 8 bits, no parity and 1 stop bit are the defaults used for the
    // fields left without a choice.
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("testPortLine"))->text(), QStringLiteral("19200 bps | 8 bits | Parite: none | Stop: 1"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("startTestButton")), Qt::LeftButton);
    // A frame sent before the dialog has connected would reach nobody, so the client is awaited
    // first.
    ASSERT_TRUE(indicator.waitForClient());
    indicator.send("12.5 kg\r\n");
    ASSERT_EVENTUALLY(dialog->cubit()->is<TestSerialPortDataReceived>(), timeout);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("closeTestButton")), Qt::LeftButton);
    // Closing the dialog must release the port, otherwise the weight reader could find a serial
    // port still in use.
    ASSERT_EVENTUALLY(!indicator.hasClient(), timeout);
    // Nothing was saved by testing.
    EXPECT_EQ(stored(), std::nullopt);
}

// Capture rule of the station

CaptureSettingsEntity storedCapture()
{
    // Unlike the port settings, this read gives a full entity even when nothing was saved, namely
    // the defaults. It uses the locator, so it works once the fixture is set up. A failed read
    // throws and cannot pass for the defaults.
    return QCoro::waitFor(sl.get<GetCaptureSettingsUseCase>()->call())
        .fold([](const Failure &) -> CaptureSettingsEntity { throw std::runtime_error("read failed"); },
              [](const CaptureSettingsEntity &settings) { return settings; });
}

// Erases the field, then types the text.
void typeInto(AppTextInput *field, const QString &text)
{
    field->lineEdit()->selectAll();
    // Backspace removes the selection before typing, so an empty text really leaves the field
    // empty. Typing over the selection would not, as no key would be sent.
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field->lineEdit(), text);
}

TEST_F(SerialPortConfigTest, theCaptureRuleAndItsWindowAndToleranceAreStoredAndReadBack)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    // The capture settings have their own cubit and their own read; openTab waits for the port
    // settings alone.
    ASSERT_EVENTUALLY(tab->captureSettingsCubit()->is<GetCaptureSettingsSuccess>(), timeout);
    CaptureRuleFields *fields = tab->captureRuleFields();
    // Nothing stored: the defaults, shown but not editable until "Modifier".
    EXPECT_EQ(fields->rule()->comboBox()->currentText(), QStringLiteral("Toute lecture"));
    EXPECT_EQ(itemsOf(fields->rule()), (QStringList{QStringLiteral("Toute lecture"), QStringLiteral("Lecture stable (indicateur)"),
                                                    QStringLiteral("Lecture stable (poids immobile)")}));
    EXPECT_EQ(fields->window()->text(), QStringLiteral("1000"));
    EXPECT_EQ(fields->tolerance()->text(), QStringLiteral("1"));
    EXPECT_FALSE(fields->isEnabled());
    EXPECT_EQ(storedCapture(), CaptureSettingsEntity{});

    struct Case {
        CaptureRule rule;
        QString window;
        QString tolerance;
        CaptureSettingsEntity stored;
    };
    // The windows 100 and 60000 are the two ends of the accepted range. The tolerance may be typed
    // with a comma or a point: "0,5" is stored as 0.5. Window and tolerance are kept for each
    // rule, even "any", so changing the rule later does not lose them.
    for (const Case &c : {Case{CaptureRule::motionless, QStringLiteral("1500"), QStringLiteral("0,5"), {CaptureRule::motionless, 1500, 0.5}},
                          Case{CaptureRule::indicator, QStringLiteral("100"), QStringLiteral("20"), {CaptureRule::indicator, 100, 20.0}},
                          Case{CaptureRule::any, QStringLiteral("60000"), QStringLiteral("0.01"), {CaptureRule::any, 60000, 0.01}}}) {
        SCOPED_TRACE(CaptureSettingsEntity::codeOf(c.rule).toStdString());
        click(QStringLiteral("editSettingsButton"));
        EXPECT_TRUE(fields->isEnabled());
        choose(fields->rule(), CaptureSettingsEntity::codeOf(c.rule));
        typeInto(fields->window(), c.window);
        typeInto(fields->tolerance(), c.tolerance);
        ASSERT_NO_FATAL_FAILURE(saveForm());
        // A single "Valider" saves the port and the capture settings. saveForm follows the port
        // side, so the capture side is waited for here before the database is read.
        ASSERT_EVENTUALLY(tab->captureSettingsCubit()->is<GetCaptureSettingsSuccess>(), timeout);
        EXPECT_EQ(storedCapture(), c.stored);

        // A tab opened afresh shows what was stored.
        ASSERT_NO_FATAL_FAILURE(openTab());
        ASSERT_EVENTUALLY(tab->captureSettingsCubit()->is<GetCaptureSettingsSuccess>(), timeout);
        // The fields belonged to the tab that openTab has just destroyed, so the pointer is taken
        // again before the next round uses it.
        fields = tab->captureRuleFields();
        EXPECT_EQ(fields->rule()->comboBox()->currentText(), CaptureSettingsEntity::titleOf(c.rule));
        EXPECT_EQ(fields->window()->text(), QString::number(c.stored.stableWindowMs));
        // The value is shown in the notation of QString::number, with a point: 0.5 even though
        // "0,5" was typed.
        EXPECT_EQ(fields->tolerance()->text(), QString::number(c.stored.stableToleranceKg));
    }
}

TEST_F(SerialPortConfigTest, anUnacceptableWindowOrToleranceIsRefusedAndNothingIsSaved)
{
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_EVENTUALLY(tab->captureSettingsCubit()->is<GetCaptureSettingsSuccess>(), timeout);
    // This pointer stays valid for the whole test, because the same tab is used for each case and
    // never reopened.
    CaptureRuleFields *fields = tab->captureRuleFields();
    struct Case {
        QString window;
        QString tolerance;
        bool windowRefused;
        bool toleranceRefused;
    };
    // The window fails on text, zero, a negative number, an empty field and 3600000, which exceeds
    // 60000. The tolerance fails on zero, a negative number, text and 50000, which exceeds 1000.
    // "nan" deserves its own case because Qt's number parsing accepts it as a double, so a mere
    // parse check would let it through. The last case expects both messages at once.
    for (const Case &c : {Case{QStringLiteral("mille"), QStringLiteral("1"), true, false},
                          Case{QStringLiteral("0"), QStringLiteral("1"), true, false},
                          Case{QStringLiteral("-500"), QStringLiteral("1"), true, false},
                          Case{QStringLiteral("3600000"), QStringLiteral("1"), true, false},
                          Case{QString(), QStringLiteral("1"), true, false},
                          Case{QStringLiteral("1000"), QStringLiteral("0"), false, true},
                          Case{QStringLiteral("1000"), QStringLiteral("-1"), false, true},
                          Case{QStringLiteral("1000"), QStringLiteral("un kilo"), false, true},
                          Case{QStringLiteral("1000"), QStringLiteral("50000"), false, true},
                          Case{QStringLiteral("abc"), QStringLiteral("nan"), true, true}}) {
        SCOPED_TRACE((c.window + " / " + c.tolerance).toStdString());
        click(QStringLiteral("editSettingsButton"));
        // A rule other than the default is chosen so that the cancel at the end of the round has
        // something to put back.
        choose(fields->rule(), QStringLiteral("motionless"));
        typeInto(fields->window(), c.window);
        typeInto(fields->tolerance(), c.tolerance);
        click(QStringLiteral("validateSettingsButton"));
        EXPECT_EQ(fields->window()->errorText(), c.windowRefused ? CaptureSettingsEntity::invalidWindowMessage : QString());
        EXPECT_EQ(fields->tolerance()->errorText(), c.toleranceRefused ? CaptureSettingsEntity::invalidToleranceMessage : QString());
        // A refusal leaves the form open with what was typed, so the user can correct it.
        EXPECT_TRUE(tab->isEditing());
        EXPECT_TRUE(tab->captureSaveCubit()->is<UpdateCaptureSettingsInitial>());
        // One bad capture field also holds back the port settings: either both parts are sent for
        // saving or neither. As the tab is shared by the rounds, the initial state also covers the
        // cases before this one.
        EXPECT_TRUE(tab->saveCubit()->is<UpdateSerialPortSettingsInitial>());
        // "Annuler" brings back what is stored and clears the messages.
        click(QStringLiteral("cancelSettingsButton"));
        // A message left behind would show up in the next round, where the other field may be the
        // one expected to be refused.
        EXPECT_EQ(fields->window()->errorText(), QString());
        EXPECT_EQ(fields->window()->text(), QStringLiteral("1000"));
        EXPECT_EQ(fields->rule()->comboBox()->currentText(), QStringLiteral("Toute lecture"));
    }
    // Checked once after the loop, which is enough: a save in any round would have left a trace
    // here.
    EXPECT_EQ(storedCapture(), CaptureSettingsEntity{});
    EXPECT_EQ(stored(), std::nullopt);
    // The loop compares the fields with these constants, so their wording is fixed here. The
    // limits they quote, 100 to 60000 ms and above 0 up to 1000 kg, are part of the text and have
    // to change together with the validation.
    EXPECT_EQ(CaptureSettingsEntity::invalidWindowMessage,
              QStringLiteral("Fenetre invalide: un nombre entier de millisecondes entre 100 et 60000"));
    EXPECT_EQ(CaptureSettingsEntity::invalidToleranceMessage,
              QStringLiteral("Tolerance invalide: un nombre de kg superieur a 0 et au plus 1000"));
}

} // namespace
