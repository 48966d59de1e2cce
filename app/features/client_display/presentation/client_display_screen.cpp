/*
 * Draws the window that faces the producer and keeps it in step with the main window's messages.
 * The constructor builds the labels, shows the starting values and then registers a handler with
 * the second-window facility, if there is one. Each accepted message is parsed into the stored
 * weight, unit and connection flag, and the labels are refreshed from those. The labels must exist
 * before any refresh or fit, since both use them unchecked.
 */
#include "features/client_display/presentation/client_display_screen.h"

#include "core/platform/platform_services.h"
#include "core/platform/second_window_facility.h"
#include "features/client_display/presentation/digits_glow_effect.h"
#include "features/client_display/presentation/digits_label.h"

#include "core/common/app_label.h"

#include <QFontDatabase>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString connectedColour = QStringLiteral("#4caf50");
const QString disconnectedColour = QStringLiteral("#ff9800");
const QString digitsColour = QStringLiteral("#ff1f1f");
constexpr double unitScale = 0.3;
// Three digits, the point and three decimals, as in 012.500; a minus sign counts towards the
// seven.
constexpr int minimumPaddedLength = 7;

// Serves both to measure and to set the digits, so the fit matches what is drawn. The size is in
// pixels because weightFontSize() reads pixelSize() back, which would be -1 for a font sized in
// points.
QFont monospacedBold(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    font.setPixelSize(pixelSize);
    return font;
}

QLabel *centredLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new AppLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

ClientDisplayScreen::ClientDisplayScreen(QJsonObject arguments, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ClientDisplayScreen"));
    buildLayout(arguments.value(QStringLiteral("companyName")).toString());
    showValues();
    if (const auto facility = PlatformServices::instance().secondWindowFacility()) {
        // The facility holds the handler apart from this widget's lifetime, so a call that comes
        // after the widget is destroyed finds a null pointer and gets an empty reply.
        QPointer<ClientDisplayScreen> self(this);
        facility->setMethodHandler([self](const QString &method, const QString &argument) {
            return self ? self->handleMethodCall(method, argument) : QString();
        });
    }
}

void ClientDisplayScreen::buildLayout(const QString &companyName)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    _companyLabel = centredLabel(QStringLiteral("companyName"), this);
    _companyLabel->setText(companyName);
    _companyLabel->setStyleSheet(QStringLiteral("color: #cfcfcf; font-size: 32px; font-weight: 600;"));
    _companyLabel->setVisible(!companyName.isEmpty());

    _badge = centredLabel(QStringLiteral("connectionBadge"), this);
    auto *digits = new DigitsLabel(QColor(255, 30, 30, 200), 48, this);
    digits->setObjectName(QStringLiteral("weightText"));
    digits->setGraphicsEffect(new DigitsGlowEffect(digits));
    _weightLabel = digits;
    _weightLabel->setStyleSheet(QStringLiteral("color: %1;").arg(digitsColour));
    _unitLabel = centredLabel(QStringLiteral("unitText"), this);
    _unitLabel->setStyleSheet(QStringLiteral("color: #9e9e9e;"));
    // The digits fit the window, not the other way round: they never hold the window's size up.
    _weightLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    _unitLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Digits and unit stay together in the middle of the space left.
    _weightLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    _unitLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _footer = centredLabel(QStringLiteral("footerText"), this);
    _footer->setText(QStringLiteral("Affichage Client"));
    _footer->setStyleSheet(QStringLiteral("color: #757575; font-size: 16px;"));

    layout->addWidget(_companyLabel);
    layout->addWidget(_badge, 0, Qt::AlignHCenter);
    layout->addWidget(_weightLabel, 3);
    layout->addWidget(_unitLabel, 1);
    layout->addWidget(_footer);
}

// Another method name, or an argument that is not a JSON object, leaves the displayed values as
// they were.
QString ClientDisplayScreen::handleMethodCall(const QString &method, const QString &argument)
{
    if (method != QStringLiteral("updateWeight")) {
        return {};
    }
    const QJsonDocument document = QJsonDocument::fromJson(argument.toUtf8());
    if (!document.isObject()) {
        return {};
    }
    const QJsonObject message = document.object();
    // Each message replaces all three values: a missing weight becomes 000.000, a missing unit kg,
    // a missing flag disconnected. The "---" sent when the scale is lost is not a number, so it
    // also shows as 000.000.
    _weightText = formatWeight(message.value(QStringLiteral("weight")));
    const QJsonValue unit = message.value(QStringLiteral("unit"));
    _unit = unit.isString() ? unit.toString() : QStringLiteral("kg");
    _connected = message.value(QStringLiteral("connected")).toBool(false);
    showValues();
    return {};
}

QString ClientDisplayScreen::formatWeight(const QJsonValue &weight)
{
    bool ok = false;
    double value = 0;
    if (weight.isUndefined()) {
        ok = true;
    } else if (weight.isDouble()) {
        value = weight.toDouble();
        ok = true;
    } else {
        // The conversion uses the C locale, so "12,5" with a comma fails and ends up as zero. A
        // JSON null or boolean gives an empty string here and fails likewise.
        value = weight.toString().trimmed().toDouble(&ok);
    }
    // The text conversion accepts "inf" and "nan", so a successful parse alone does not guarantee
    // a displayable number.
    if (!ok || !std::isfinite(value)) {
        value = 0;
    }
    // The zeros go after the sign, so -0.2 shows as -00.200.
    const QString digits = QString::number(std::fabs(value), 'f', 3);
    // The sign is decided on the rounded text: -0.0004 rounds to 0.000 and shows without a minus.
    const QString sign = value < 0 && digits != QStringLiteral("0.000") ? QStringLiteral("-") : QString();
    // Padding never cuts: 1234.5 gives the eight characters 1234.500, and the longer text makes
    // showValues() fit the block again.
    return sign + digits.rightJustified(minimumPaddedLength - sign.size(), QLatin1Char('0'));
}

// A width of 800 gives 160, 200 gives 60 and 1600 gives 300. This is only the starting size;
// fitWeightBlock() may go below the minimum.
int ClientDisplayScreen::weightFontSizeFor(int windowWidth)
{
    return std::clamp(windowWidth / 5, minWeightFontSize, maxWeightFontSize);
}

int ClientDisplayScreen::weightFontSize() const
{
    return _weightLabel->font().pixelSize();
}

void ClientDisplayScreen::showValues()
{
    // The optional starts empty and so differs from either flag value, which makes the first call
    // style the badge.
    if (_badgeShowsConnected != _connected) {
        _badgeShowsConnected = _connected;
        const QString colour = _connected ? connectedColour : disconnectedColour;
        const QColor tint(colour);
        _badge->setText(QStringLiteral("\u25CF  ") + (_connected ? QStringLiteral("Connecte") : QStringLiteral("Deconnecte")));
        _badge->setStyleSheet(QStringLiteral("color: %1; border: 2px solid %1; border-radius: 16px; padding: 6px 18px;"
                                             "background: rgba(%2, %3, %4, 40); font-size: 20px; font-weight: 600;")
                                  .arg(colour).arg(tint.red()).arg(tint.green()).arg(tint.blue()));
    }
    _weightLabel->setText(_weightText);
    // Only the label is in capitals; unit() still returns the text as received.
    _unitLabel->setText(_unit.toUpper());
    // Monospaced digits: the block only needs fitting again when the number of characters changes.
    if (_weightText.size() != _fittedTextLength) {
        fitWeightBlock();
    }
}

// The digits take one fifth of the width (60 to 300 px), the unit 0.3 of that; the block then
// shrinks until it fits the width and the height left by the other lines.
void ClientDisplayScreen::fitWeightBlock()
{
    const QMargins margins = layout()->contentsMargins();
    const int availableWidth = std::max(1, width() - margins.left() - margins.right());
    // Five stacked widgets leave four gaps, hence four spacings; a hidden company line takes no
    // height of its own.
    const int reservedHeight = _footer->sizeHint().height() + _badge->sizeHint().height()
        + (_companyLabel->isVisible() ? _companyLabel->sizeHint().height() : 0) + margins.top() + margins.bottom() + 4 * layout()->spacing();
    const int availableHeight = std::max(1, height() - reservedHeight);

    int size = weightFontSizeFor(width());
    // Each step keeps nine tenths, rounded down: 160, 144, 129 and so on. If nothing fits, the
    // loop ends at 8, so a tiny window still gets a valid font size.
    for (; size > 8; size = static_cast<int>(size * 0.9)) {
        const QFontMetrics digits(monospacedBold(size));
        const QFontMetrics unit(monospacedBold(static_cast<int>(size * unitScale)));
        if (digits.horizontalAdvance(_weightText) <= availableWidth && digits.height() + unit.height() <= availableHeight) {
            break;
        }
    }
    // Remembered so that a change from 012.500 to 013.000, of equal length, skips the measuring.
    _fittedTextLength = _weightText.size();
    _weightLabel->setFont(monospacedBold(size));
    QFont unitFont = monospacedBold(std::max(1, static_cast<int>(size * unitScale)));
    unitFont.setBold(false);
    _unitLabel->setFont(unitFont);
}

// Fits without looking at the text length, because a new window size changes the room even when
// the text stays the same.
void ClientDisplayScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitWeightBlock();
}

void ClientDisplayScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(0x21, 0x21, 0x21));
    background.setColorAt(1, Qt::black);
    painter.fillRect(rect(), background);
}
