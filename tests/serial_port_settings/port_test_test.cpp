/*
 * Exercises the port test from the cubit through SerialPortService to a simulated scale, first
 * without widgets and then through the dialog. The fixture records the cubit's states in order, so
 * a test can check the current state and also the path that led to it. The other end is either a
 * simulator process that sends by itself or an IndicatorServer that sends exactly what the test
 * gives it. Connection and data arrive through the event loop and are awaited, while stopping is
 * checked at once.
 */
#include "features/serial_port_settings/data/services/serial_port_service.h"
#include "features/serial_port_settings/presentation/cubits/test_serial_port_cubit.h"
#include "features/serial_port_settings/presentation/serial_port_test_dialog.h"
#include "features/weight/data/scale_port_access.h"

#include "scale_test_support.h"
#include "support/eventually.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <libserialport.h>

namespace {

// Longest wait for one step. It stays below the default 60000 ms test limit, so a close seen
// within it was not caused by that limit.
constexpr int portTestTimeoutMs = 15000;

template<typename State>
bool isState(const TestSerialPortState &state)
{
    return std::holds_alternative<State>(state);
}

// Lets the event loop run for `milliseconds`: the time a timer of the code under test must be
// seen not to act.
void letTimePass(int milliseconds)
{
    QTimer pause;
    pause.setSingleShot(true);
    QSignalSpy spy(&pause, &QTimer::timeout);
    pause.start(milliseconds);
    // wait() runs an event loop until the timer fires. The extra 5000 ms only gives a slow machine
    // room and is not normally spent.
    ASSERT_TRUE(spy.wait(milliseconds + 5000));
}

class PortTestTest : public ::testing::Test {
protected:
    // A test limit long enough to outlast every test but the ones on the limit itself.
    void startService(int limitMs = 60000)
    {
        service = std::make_shared<SerialPortService>(std::make_shared<ScalePortAccess>(), limitMs);
        cubit = std::make_shared<TestSerialPortCubit>(service);
        // The lambda holds a raw pointer: a shared one stored in the cubit's own connection would
        // keep the cubit alive. It does not read the cubit member either, because openDialog()
        // empties that.
        QObject::connect(cubit.get(), &CubitBase::stateChanged, &recorder,
                         [this, holder = cubit.get()] { states.append(holder->state()); });
    }

    // Sets only the port name; the other settings keep the entity's defaults.
    static SerialPortSettingsEntity on(const QString &portName)
    {
        SerialPortSettingsEntity settings;
        settings.portName = portName;
        return settings;
    }

    // Looks through the whole history, so a state that was entered and left again still counts.
    template<typename State>
    bool reached() const
    {
        return std::any_of(states.begin(), states.end(), [](const TestSerialPortState &state) { return isState<State>(state); });
    }

    std::shared_ptr<SerialPortService> service;
    std::shared_ptr<TestSerialPortCubit> cubit;
    // Context object of the connections, which end when it is destroyed. Being declared after the
    // cubit, it goes first, so a state emitted while the cubit is torn down is no longer recorded.
    QObject recorder;
    QList<TestSerialPortState> states;
    ScaleSimProcess scale;
};

TEST_F(PortTestTest, aTestReadsTheSimulatorUntilArreter)
{
    const QString port = scale.start(simOptions({"--mode", "constant", "--rate", "20"}));
    ASSERT_FALSE(port.isEmpty());
    startService();
    cubit->startTest(on(port));
    // No event loop has run yet, so the connecting state must be emitted inside startTest()
    // itself.
    ASSERT_FALSE(states.isEmpty());
    EXPECT_TRUE(isState<TestSerialPortConnecting>(states.first()));
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortDataReceived>(), portTestTimeoutMs);
    ASSERT_GE(states.size(), 3);
    EXPECT_TRUE(isState<TestSerialPortConnected>(states.at(1)));
    // Two line feeds show that the text keeps growing past a single line of output.
    ASSERT_EVENTUALLY(cubit->as<TestSerialPortDataReceived>()->allData.count(QLatin1Char('\n')) >= 2, portTestTimeoutMs);
    EXPECT_TRUE(cubit->as<TestSerialPortDataReceived>()->allData.contains(QStringLiteral("kg")));

    cubit->stopTest();
    // Checked without waiting: stopTest() must have closed the connection by the time it returns.
    EXPECT_TRUE(cubit->is<TestSerialPortClosed>());
    EXPECT_FALSE(service->hasConnection());
    EXPECT_FALSE(reached<TestSerialPortError>());
}

TEST_F(PortTestTest, piecesAccumulateInTheReceivedText)
{
    IndicatorServer indicator;
    startService();
    cubit->startTest(on(indicator.portName()));
    ASSERT_TRUE(indicator.waitForClient());
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortConnected>(), portTestTimeoutMs);
    // Sent only once the cubit reports the connection, so the data state follows the connected
    // one. The first piece is both the chunk and the whole text; after "23" the chunk is "23" and
    // the whole is "0123".
    indicator.send("01");
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortDataReceived>(), portTestTimeoutMs);
    EXPECT_EQ(*cubit->as<TestSerialPortDataReceived>(), (TestSerialPortDataReceived{QStringLiteral("01"), QStringLiteral("01")}));
    indicator.send("23");
    ASSERT_EVENTUALLY_EQ(cubit->as<TestSerialPortDataReceived>()->allData, QStringLiteral("0123"), portTestTimeoutMs);
    EXPECT_EQ(cubit->as<TestSerialPortDataReceived>()->chunk, QStringLiteral("23"));

    // "Demarrer" again starts from an empty text.
    cubit->stopTest();
    cubit->startTest(on(indicator.portName()));
    // Waits for both ends, so that the next piece goes to the new connection.
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortConnected>() && indicator.hasClient(), portTestTimeoutMs);
    indicator.send("4");
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortDataReceived>(), portTestTimeoutMs);
    EXPECT_EQ(cubit->as<TestSerialPortDataReceived>()->allData, QStringLiteral("4"));
}

TEST_F(PortTestTest, theTimeLimitClosesTheTest)
{
    IndicatorServer indicator;
    startService(500);
    QElapsedTimer clock;
    // Started before the test, so the measured time includes the whole limit and cannot fall short
    // of 500 ms.
    clock.start();
    cubit->startTest(on(indicator.portName()));
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortClosed>(), portTestTimeoutMs);
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_TRUE(reached<TestSerialPortConnected>());
    EXPECT_FALSE(service->hasConnection());
    // The server learns of the disconnection a little later than the service, hence a wait here.
    ASSERT_EVENTUALLY(!indicator.hasClient(), portTestTimeoutMs);
}

// A link dropped by the other side counts as a normal end: the state is closed, after data came in
// and without any error state.
TEST_F(PortTestTest, theSimulatorDroppingTheLinkClosesTheTest)
{
    const QString port = scale.start(simOptions({"--mode", "constant", "--rate", "20", "--drop-after", "3"}));
    ASSERT_FALSE(port.isEmpty());
    startService();
    cubit->startTest(on(port));
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortClosed>(), portTestTimeoutMs);
    EXPECT_TRUE(reached<TestSerialPortDataReceived>());
    EXPECT_FALSE(reached<TestSerialPortError>());
}

TEST_F(PortTestTest, aSerialNameThatDoesNotExistCannotBeOpened)
{
    const QString missing = QStringLiteral("/dev/ttyTARVELO_MISSING");
    // What libserialport itself says about that name.
    sp_port *port = nullptr;
    QString expected;
    // Provokes the library's own error, so the expected text matches the system's wording and
    // language instead of being fixed here.
    if (sp_get_port_by_name(missing.toLocal8Bit().constData(), &port) == SP_OK) {
        sp_open(port, SP_MODE_READ_WRITE);
        sp_free_port(port);
    }
    char *message = sp_last_error_message();
    expected = QString::fromLocal8Bit(message).trimmed();
    // The message belongs to libserialport and must be released with its own function, after it
    // has been copied into the QString.
    sp_free_error_message(message);
    ASSERT_FALSE(expected.isEmpty());

    startService();
    cubit->startTest(on(missing));
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortError>(), portTestTimeoutMs);
    EXPECT_EQ(cubit->as<TestSerialPortError>()->failure,
              SerialPortFailure(QStringLiteral("Impossible d'ouvrir le port: ") + expected, 500));
}

// The limit of a test belongs to that test: the first test's time running out does not end a
// test started after it.
TEST_F(PortTestTest, aSecondTestKeepsItsWholeTime)
{
    constexpr int limitMs = 1500;
    IndicatorServer indicator;
    startService(limitMs);
    cubit->startTest(on(indicator.portName()));
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortConnected>(), portTestTimeoutMs);
    // With a limit of 1500 ms, the second test starts at least 750 ms after the first. The later
    // pause of 1125 ms brings the total to at least 1875 ms, past the first limit, while the
    // second test still has up to 375 ms left.
    ASSERT_NO_FATAL_FAILURE(letTimePass(limitMs / 2));
    QElapsedTimer second;
    second.start();
    // Starts again without stopTest(), so the first test's timer must not carry over into this
    // one.
    cubit->startTest(on(indicator.portName()));
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortConnected>(), portTestTimeoutMs);
    // Past the first test's limit.
    ASSERT_NO_FATAL_FAILURE(letTimePass(limitMs * 3 / 4));
    EXPECT_TRUE(cubit->is<TestSerialPortConnected>());
    EXPECT_TRUE(service->hasConnection());
    ASSERT_EVENTUALLY(cubit->is<TestSerialPortClosed>(), portTestTimeoutMs);
    EXPECT_GE(second.elapsed(), limitMs);
}

// Runs the same service and cubit behind the real dialog. The dialog has no parent, so a test
// either deletes it or closes it and waits until it has gone.
class PortTestDialogTest : public PortTestTest {
protected:
    void openDialog(const QString &portName)
    {
        startService();
        SerialPortSettingsEntity settings = on(portName);
        // Values chosen to show up in the port line, which must read 4800, 7, even and 2.
        settings.baudRate = 4800;
        settings.dataBits = 7;
        settings.parity = QStringLiteral("even");
        settings.stopBits = 2;
        dialog = new SerialPortTestDialog(settings, cubit);
        // Gives up the fixture's hold, so it cannot keep the cubit alive after the dialog. From
        // here on the cubit member is null, and tests go through the widgets or the service.
        cubit.reset();
        dialog->show();
    }
    QString status() const { return dialog->findChild<QLabel *>(QStringLiteral("testStatus"))->text(); }
    QString data() const { return dialog->findChild<QPlainTextEdit *>(QStringLiteral("testData"))->toPlainText(); }
    QPushButton *button(const QString &name) const { return dialog->findChild<QPushButton *>(name); }

    // Turns null when the dialog is deleted, which lets a test wait for that.
    QPointer<SerialPortTestDialog> dialog;
};

TEST_F(PortTestDialogTest, showsThePortTheStatusAndTheTextWithItsControlCharacters)
{
    IndicatorServer indicator;
    openDialog(indicator.portName());
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("testPortName"))->text(), QStringLiteral("Port: ") + indicator.portName());
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("testPortLine"))->text(), QStringLiteral("4800 bps | 7 bits | Parite: even | Stop: 2"));
    EXPECT_EQ(status(), QStringLiteral("Pret a tester"));
    EXPECT_EQ(data(), QStringLiteral("Cliquez sur \"Demarrer\" pour commencer le test."));
    EXPECT_TRUE(button(QStringLiteral("startTestButton"))->isVisible());
    EXPECT_FALSE(button(QStringLiteral("stopTestButton"))->isVisible());

    QTest::mouseClick(button(QStringLiteral("startTestButton")), Qt::LeftButton);
    ASSERT_TRUE(indicator.waitForClient());
    ASSERT_EVENTUALLY_EQ(status(), QStringLiteral("Connecte - En attente de donnees..."), portTestTimeoutMs);
    EXPECT_EQ(data(), QStringLiteral("En attente de donnees..."));
    EXPECT_TRUE(button(QStringLiteral("stopTestButton"))->isVisible());
    EXPECT_FALSE(button(QStringLiteral("startTestButton"))->isVisible());

    // The escape \x02 ends at the plus sign, which is not a hex digit. Each control character is
    // shown by name, with a real line break after <LF>, and the <b> tags must survive as typed.
    indicator.send("\x02+0012.50 kg\r\n\x02+0012.60 <b>kg</b>\r\n");
    ASSERT_EVENTUALLY_EQ(data(), QStringLiteral("<STX>+0012.50 kg<CR><LF>\n<STX>+0012.60 <b>kg</b><CR><LF>\n"), portTestTimeoutMs);
    EXPECT_EQ(status(), QStringLiteral("Donnees recues"));

    QTest::mouseClick(button(QStringLiteral("stopTestButton")), Qt::LeftButton);
    EXPECT_EQ(status(), QStringLiteral("Connexion fermee"));
    // Stopping replaces the received text with a closing message.
    EXPECT_EQ(data(), QStringLiteral("Test termine."));
    delete dialog;
}

TEST_F(PortTestDialogTest, fermerDuringATestClosesTheConnectionBeforeTheDialogGoes)
{
    IndicatorServer indicator;
    openDialog(indicator.portName());
    QTest::mouseClick(button(QStringLiteral("startTestButton")), Qt::LeftButton);
    ASSERT_TRUE(indicator.waitForClient());
    ASSERT_EVENTUALLY_EQ(status(), QStringLiteral("Connecte - En attente de donnees..."), portTestTimeoutMs);

    std::optional<bool> connectionWhenTheDialogWent;
    // Samples the connection when the dialog finishes and again when it is destroyed. The optional
    // stays empty if neither signal came, which separates that case from a closed connection.
    QObject::connect(dialog, &QObject::destroyed, &recorder, [&] { connectionWhenTheDialogWent = service->hasConnection(); });
    QObject::connect(dialog, &QDialog::finished, &recorder, [&] { connectionWhenTheDialogWent = service->hasConnection(); });
    QTest::mouseClick(button(QStringLiteral("closeTestButton")), Qt::LeftButton);
    ASSERT_TRUE(connectionWhenTheDialogWent.has_value());
    EXPECT_FALSE(*connectionWhenTheDialogWent);
    ASSERT_EVENTUALLY(!indicator.hasClient(), portTestTimeoutMs);
    // The dialog deletes itself after closing, so there is no delete here. The wait also keeps the
    // local variable alive until the destroyed handler, which writes to it by reference, has run.
    ASSERT_EVENTUALLY(dialog.isNull(), portTestTimeoutMs);
}

TEST_F(PortTestDialogTest, anErrorShowsInTheStatusAndTheDataArea)
{
    // The address has no port number, so opening fails without any server.
    openDialog(QStringLiteral("tcp://127.0.0.1"));
    QTest::mouseClick(button(QStringLiteral("startTestButton")), Qt::LeftButton);
    ASSERT_EVENTUALLY(status().startsWith(QStringLiteral("Erreur: Impossible d'ouvrir le port: ")), portTestTimeoutMs);
    EXPECT_EQ(data(), status());
    // After an error the start button is offered again, so the user can retry.
    EXPECT_TRUE(button(QStringLiteral("startTestButton"))->isVisible());
    delete dialog;
}

} // namespace
