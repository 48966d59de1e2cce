/*
 * Runs a port test in a modal dialog and shows its progress. The buttons start and stop the test
 * on the cubit, whose states come back through _show; that method picks the colour, status line
 * and console text and hands them to _showStatus. The settings are a copy fixed at construction,
 * so repeated starts use the same port and line.
 */
#include "features/serial_port_settings/presentation/serial_port_test_dialog.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/utils/overloaded.h"
#include "features/serial_port_settings/presentation/widgets/visible_control_characters.h"

#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Status colours. Grey and red stand for states in which no test is running, and _showStatus
// compares against them to decide whether the dot glows.
constexpr QRgb grey = 0xFF9E9E9E;
constexpr QRgb orange = 0xFFFFA000;
constexpr QRgb green = 0xFF4CAF50;
constexpr QRgb red = 0xFFE53935;
constexpr QRgb consoleGreen = 0xFF69F0AE;
const QString waitingText = QStringLiteral("En attente de donnees...");
// Also shown while connecting, until the port is open and the waiting text takes over.
const QString startHint = QStringLiteral("Cliquez sur \"Demarrer\" pour commencer le test.");
} // namespace

SerialPortTestDialog::SerialPortTestDialog(SerialPortSettingsEntity settings, std::shared_ptr<TestSerialPortCubit> cubit, QWidget *parent)
    : QDialog(parent), _settings(std::move(settings)), _cubit(std::move(cubit))
{
    setObjectName(QStringLiteral("SerialPortTestDialog"));
    // The dialog is freed once closed, so the code that opens it does not have to keep or delete
    // the pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Test de connexion"));
    setModal(true);
    resize(500, 400);

    _stop = new QPushButton(AppIcon::icon(QStringLiteral("stop"), QColor(0xFFFFFFFF), 18), QStringLiteral("Arreter"), this);
    _stop->setObjectName(QStringLiteral("stopTestButton"));
    _stop->setStyleSheet(QStringLiteral("background: %1; color: white; padding: 6px 14px; border-radius: 6px;").arg(AppTheme::css(red)));
    _start = new QPushButton(AppIcon::icon(QStringLiteral("play_arrow"), QColor(AppTheme::primaryColor), 18), QStringLiteral("Demarrer"), this);
    _start->setObjectName(QStringLiteral("startTestButton"));
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("closeTestButton"));
    // Only asks the cubit to stop; the buttons and texts change when the resulting state reaches
    // _show.
    connect(_stop, &QPushButton::clicked, this, [this] { _cubit->stopTest(); });
    connect(_start, &QPushButton::clicked, this, [this] { _cubit->startTest(_settings); });
    connect(close, &QPushButton::clicked, this, &SerialPortTestDialog::_closeDialog);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(_stop);
    actions->addWidget(_start);
    actions->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(_buildHeader());
    layout->addWidget(_buildPortBox());
    layout->addWidget(_buildConsole(), 1);
    layout->addLayout(actions);

    // Comes after the builders because _show writes to _dot, _status and _data, which
    // _buildConsole creates.
    _cubit->observe(this, [this](const auto &) { _show(_cubit->state()); });
}

QWidget *SerialPortTestDialog::_buildHeader()
{
    auto *header = new QWidget(this);
    auto *title = new AppLabel(QStringLiteral("Test de connexion"), header);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    auto *close = new QToolButton(header);
    close->setObjectName(QStringLiteral("closeTestIcon"));
    close->setIcon(AppIcon::icon(QStringLiteral("close"), QColor(AppTheme::disabledText), 20));
    close->setAutoRaise(true);
    close->setToolTip(QStringLiteral("Fermer"));
    connect(close, &QToolButton::clicked, this, &SerialPortTestDialog::_closeDialog);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(close);
    return header;
}

QWidget *SerialPortTestDialog::_buildPortBox()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("testPortBox"));
    // The id selector limits the background and rounded corners to the box; a bare rule would also
    // apply to the labels inside it.
    box->setStyleSheet(QStringLiteral("#testPortBox { background: %1; border-radius: 8px; }").arg(AppTheme::css(AppTheme::fieldFill)));
    auto *port = new AppLabel(QStringLiteral("Port: ") + _settings.portName, box);
    port->setObjectName(QStringLiteral("testPortName"));
    port->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // Each arg() call fills the lowest-numbered marker left, so the calls must follow the order %1
    // to %4: 9600 and then 8 give "9600 bps | 8 bits".
    auto *line = new AppLabel(QStringLiteral("%1 bps | %2 bits | Parite: %3 | Stop: %4")
                                  .arg(_settings.baudRate)
                                  .arg(_settings.dataBits)
                                  .arg(_settings.parity)
                                  .arg(_settings.stopBits),
                              box);
    line->setObjectName(QStringLiteral("testPortLine"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(port);
    layout->addWidget(line);
    return box;
}

QWidget *SerialPortTestDialog::_buildConsole()
{
    auto *console = new QWidget(this);
    console->setObjectName(QStringLiteral("testConsole"));
    console->setStyleSheet(QStringLiteral("#testConsole { background: #1E1E1E; border-radius: 8px; }"));
    _dot = new QLabel(console);
    // A 10 pixel square with the 5 pixel radius set in _showStatus is drawn as a circle.
    _dot->setFixedSize(10, 10);
    _status = new AppLabel(console);
    _status->setObjectName(QStringLiteral("testStatus"));
    _status->setWordWrap(true);
    auto *divider = new QFrame(console);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #424242;"));
    _data = new QPlainTextEdit(console);
    _data->setObjectName(QStringLiteral("testData"));
    _data->setReadOnly(true);
    // Has to follow setReadOnly, which sets the interaction flags itself and would replace these.
    // They let received text be selected with the keyboard as well as the mouse.
    _data->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A fixed-width font keeps successive frames aligned, which makes them easier to compare.
    _data->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    _data->setFrameShape(QFrame::NoFrame);
    _data->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: %1; }").arg(AppTheme::css(consoleGreen)));

    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(_dot);
    statusRow->addWidget(_status, 1);
    auto *layout = new QVBoxLayout(console);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(statusRow);
    layout->addWidget(divider);
    layout->addWidget(_data, 1);
    return console;
}

// Maps each test state to one _showStatus call and shows exactly one of the two buttons: stop
// while a test is running, start otherwise.
void SerialPortTestDialog::_show(const TestSerialPortState &state)
{
    // Receiving data counts as running because that state replaces the connected one in the
    // variant.
    const bool running = std::holds_alternative<TestSerialPortConnecting>(state) || std::holds_alternative<TestSerialPortConnected>(state)
                         || std::holds_alternative<TestSerialPortDataReceived>(state);
    _stop->setVisible(running);
    _start->setVisible(!running);
    std::visit(Overloaded{[this](const TestSerialPortInitial &) { _showStatus(grey, QStringLiteral("Pret a tester"), startHint); },
                          [this](const TestSerialPortConnecting &) {
                              _showStatus(orange, QStringLiteral("Connexion en cours..."), startHint);
                          },
                          [this](const TestSerialPortConnected &) {
                              _showStatus(green, QStringLiteral("Connecte - En attente de donnees..."), waitingText);
                          },
                          [this](const TestSerialPortDataReceived &received) {
                              // Shows the whole accumulated text, not the latest chunk, because
                              // _showStatus replaces the console's contents. Control characters
                              // are converted for display, and an empty total keeps the waiting
                              // text.
                              _showStatus(green, QStringLiteral("Donnees recues"),
                                          received.allData.isEmpty() ? waitingText : VisibleControlCharacters::show(received.allData));
                          },
                          [this](const TestSerialPortError &error) {
                              // The message goes to the status line and to the console, where it
                              // replaces any data received before the error.
                              const QString text = QStringLiteral("Erreur: ") + error.failure.message();
                              _showStatus(red, text, text);
                          },
                          [this](const TestSerialPortClosed &) {
                              // The closing text likewise takes the place of the received data in
                              // the console.
                              _showStatus(grey, QStringLiteral("Connexion fermee"), QStringLiteral("Test termine."));
                          }},
               state);
}

// Applies one state to the dot, the status line and the console; it runs for each state shown, so
// it has to cope with repeated identical values.
void SerialPortTestDialog::_showStatus(QRgb color, const QString &status, const QString &data)
{
    // Leaves the glow to orange and green, the colours of a connecting or connected port.
    const bool glowing = color != grey && color != red;
    _dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(AppTheme::css(color)));
    if (glowing) {
        auto *glow = new QGraphicsDropShadowEffect(_dot);
        glow->setColor(QColor(color));
        glow->setBlurRadius(12);
        glow->setOffset(0, 0);
        // The widget takes ownership of the effect and deletes the one it had, so creating one per
        // update does not pile them up. Passing null in the other branch removes it.
        _dot->setGraphicsEffect(glow);
    } else {
        _dot->setGraphicsEffect(nullptr);
    }
    _status->setText(status);
    _status->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(color)));
    // Setting the text again would drop the user's selection and scroll position, so identical
    // text is left in place.
    if (_data->toPlainText() != data) {
        _data->setPlainText(data);
    }
    // Scrolls to the end so that the newest data is visible, even when the text has not changed.
    _data->verticalScrollBar()->setValue(_data->verticalScrollBar()->maximum());
}

// Shared by the header icon and the bottom button. The test is stopped first, because closing
// leads to the deletion of the dialog along with its hold on the cubit.
void SerialPortTestDialog::_closeDialog()
{
    _cubit->stopTest();
    close();
}
