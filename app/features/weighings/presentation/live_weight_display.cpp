/*
 * Draws the weight panel of a weighing form from two sources: the weight the form has set as
 * captured, which wins, and otherwise the current state of the observed WeightCubit. Setters and
 * cubit signals lead to rebuild(), which recomputes the digits, the disconnected line and the
 * capture button, then calls _rebuildTrust() for the badge, the hint and the refusal. A click on
 * the button only calls the form's callback; the form takes the reading and gives it back through
 * setCapturedWeight(). The text getters return an empty string for a part that is hidden.
 */
#include "features/weighings/presentation/live_weight_display.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"
#include "features/weight/presentation/cubit/weight_cubit.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Both colours serve twice: green marks a captured weight and the stable badge, orange a live
// weight and the moving badge.
const QString capturedColour = QStringLiteral("#2e7d32");
const QString liveColour = QStringLiteral("#e65100");
} // namespace

LiveWeightDisplay::LiveWeightDisplay(WeightCubit *cubit, QString title, QWidget *parent) : QWidget(parent), _cubit(cubit)
{
    setObjectName(QStringLiteral("LiveWeightDisplay"));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignHCenter);

    _title = new QLabel(title, this);
    _title->setObjectName(QStringLiteral("liveWeightTitle"));
    _title->setAlignment(Qt::AlignCenter);
    _title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));

    _weight = new QLabel(this);
    _weight->setObjectName(QStringLiteral("liveWeightText"));
    _weight->setAlignment(Qt::AlignCenter);
    // A fixed-width font keeps the digits from shifting sideways as the live weight changes.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setStyleHint(QFont::Monospace);
    digits.setBold(true);
    digits.setPixelSize(48);
    _weight->setFont(digits);

    _unit = new QLabel(QStringLiteral("KG"), this);
    _unit->setObjectName(QStringLiteral("liveWeightUnit"));
    _unit->setAlignment(Qt::AlignCenter);
    _unit->setStyleSheet(QStringLiteral("color: #616161; font-size: 16px;"));

    _disconnectedLine = new QWidget(this);
    _disconnectedLine->setObjectName(QStringLiteral("scaleDisconnectedLine"));
    auto *lineLayout = new QHBoxLayout(_disconnectedLine);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    auto *dot = new QLabel(QStringLiteral("\u25CF"), _disconnectedLine);
    dot->setStyleSheet(QStringLiteral("color: #ff9800; font-size: 10px;"));
    auto *lineText = new QLabel(disconnectedText, _disconnectedLine);
    lineText->setObjectName(QStringLiteral("scaleDisconnectedText"));
    // It may show the reader's error, which can hold the system's own words.
    lineText->setTextFormat(Qt::PlainText);
    lineText->setStyleSheet(QStringLiteral("color: #ff9800;"));
    _disconnectedText = lineText;
    lineLayout->addStretch(1);
    lineLayout->addWidget(dot);
    lineLayout->addWidget(lineText);
    lineLayout->addStretch(1);

    _settingsHint = new QLabel(settingsHintText, this);
    _settingsHint->setObjectName(QStringLiteral("scaleSettingsHint"));
    _settingsHint->setAlignment(Qt::AlignCenter);
    _settingsHint->setWordWrap(true);
    _settingsHint->setStyleSheet(QStringLiteral("color: #616161; font-size: 12px;"));

    _captureButton = new QPushButton(AppIcon::icon(captureIconName, QColor(AppTheme::primaryColor), captureIconSize),
                                     QStringLiteral("Capturer le poids"), this);
    _captureButton->setIconSize(QSize(captureIconSize, captureIconSize));
    _captureButton->setObjectName(QStringLiteral("captureWeightButton"));
    // The callback is looked up at each click, so setOnCapture() can set or replace it after the
    // button is built.
    connect(_captureButton, &QPushButton::clicked, this, [this] {
        if (_onCapture) {
            _onCapture();
        }
    });

    // Trust of the weight
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("stabilityBadge"));
    _badge->setAlignment(Qt::AlignCenter);
    _captureRefusal = new QLabel(this);
    _captureRefusal->setObjectName(QStringLiteral("captureRefusalText"));
    _captureRefusal->setAlignment(Qt::AlignCenter);
    _captureRefusal->setStyleSheet(QStringLiteral("color: #c62828;"));

    layout->addWidget(_title);
    layout->addWidget(_weight);
    layout->addWidget(_unit);
    layout->addWidget(_badge, 0, Qt::AlignHCenter);
    layout->addWidget(_disconnectedLine);
    layout->addWidget(_settingsHint);
    layout->addWidget(_captureButton, 0, Qt::AlignHCenter);
    layout->addWidget(_captureRefusal);

    // Without a cubit the panel still works and shows \"---\" until a captured weight is set. A
    // change of the capture settings has its own signal, because it can change the verdict on a
    // capture while the reading stays the same.
    if (_cubit) {
        connect(_cubit, &CubitBase::stateChanged, this, &LiveWeightDisplay::rebuild);
        connect(_cubit, &WeightCubit::captureSettingsChanged, this, &LiveWeightDisplay::rebuild);
    }
    // This comes last because it writes to widgets created above.
    rebuild();
}

void LiveWeightDisplay::setTitle(const QString &title)
{
    _title->setText(title);
}

// A value freezes the panel on that weight whatever the scale sends; nullopt goes back to the live
// state.
void LiveWeightDisplay::setCapturedWeight(std::optional<double> capturedWeight)
{
    _capturedWeight = capturedWeight;
    rebuild();
}

void LiveWeightDisplay::setOnCapture(std::function<void()> onCapture)
{
    _onCapture = std::move(onCapture);
    rebuild();
}

void LiveWeightDisplay::setShowCaptureButton(bool show)
{
    _showCaptureButton = show;
    rebuild();
}

QString LiveWeightDisplay::weightText() const
{
    return _weight->text();
}

bool LiveWeightDisplay::showsDisconnectedLine() const
{
    // isHidden() tells whether the line itself was hidden, so the answer also holds before the
    // panel is on screen, when isVisible() would be false.
    return !_disconnectedLine->isHidden();
}

QString LiveWeightDisplay::formatWeight(double weight)
{
    return QString::number(weight, 'f', 3);
}

QString LiveWeightDisplay::currentWeightText() const
{
    // The captured weight is tested first, so later readings cannot replace it on screen.
    if (_capturedWeight) {
        return formatWeight(*_capturedWeight);
    }
    if (!_cubit) {
        return QStringLiteral("---");
    }
    if (const auto *received = _cubit->as<WeightReceived>()) {
        const std::optional<double> kilograms = received->weight.kilograms();
        // A reading may have no value in kilograms; it then shows as \"---\", not as a zero
        // weight.
        return kilograms ? formatWeight(*kilograms) : QStringLiteral("---");
    }
    if (_cubit->is<WeightConnecting>()) {
        return QStringLiteral("...");
    }
    return QStringLiteral("---");
}

void LiveWeightDisplay::rebuild()
{
    _weight->setText(currentWeightText());
    _weight->setStyleSheet(QStringLiteral("color: %1;").arg(_capturedWeight ? capturedColour : liveColour));
    const bool receiving = _cubit && _cubit->is<WeightReceived>();
    // The line is about the live reading, so it stays hidden once a weight is captured, even if
    // the scale is lost afterwards.
    _disconnectedLine->setHidden(_capturedWeight || receiving);
    // The button needs both the form's wish to show it and a callback to run; with only one of
    // them it stays hidden.
    _captureButton->setHidden(!(_showCaptureButton && _onCapture));
    // Must follow the two calls above: it reads whether the line and the button are hidden.
    _rebuildTrust();
}

QString LiveWeightDisplay::badgeText() const
{
    return _badge->isHidden() ? QString() : _badge->text();
}

QString LiveWeightDisplay::disconnectedLineText() const
{
    return showsDisconnectedLine() ? _disconnectedText->text() : QString();
}

QString LiveWeightDisplay::settingsHint() const
{
    return _settingsHint->isHidden() ? QString() : _settingsHint->text();
}

QString LiveWeightDisplay::captureRefusalText() const
{
    return _captureRefusal->isHidden() ? QString() : _captureRefusal->text();
}

QString LiveWeightDisplay::lineText() const
{
    if (_cubit && _cubit->is<WeightReconnecting>()) {
        return reconnectingText;
    }
    if (_cubit && _cubit->is<WeightNoData>()) {
        return noDataText;
    }
    // A reader error replaces the general text with its own message; the remaining states fall
    // through to the disconnected text.
    if (const auto *error = _cubit ? _cubit->as<WeightError>() : nullptr) {
        return error->message;
    }
    return disconnectedText;
}

// The badge shows while a live reading is shown; the capture button is enabled only when the
// capture would give a weight under the station's rule.
void LiveWeightDisplay::_rebuildTrust()
{
    const bool live = !_capturedWeight && _cubit && _cubit->is<WeightReceived>();
    // The test of live comes first, so the cubit is not asked when it is null or when a captured
    // weight is shown.
    const bool stable = live && _cubit->isReadingStable();
    _badge->setText(stable ? stableBadgeText : movingBadgeText);
    _badge->setStyleSheet(QStringLiteral("color: white; font-weight: bold; border-radius: 4px; padding: 2px 8px; background: %1;")
                              .arg(stable ? capturedColour : liveColour));
    _badge->setHidden(!live);
    _disconnectedText->setText(lineText());
    // The hint follows the line exactly: it explains where to set the port, which is of use only
    // while the line shows.
    _settingsHint->setHidden(!showsDisconnectedLine());
    const CaptureVerdict verdict = _cubit ? _cubit->captureVerdict() : CaptureVerdict::nothingToCapture();
    _captureButton->setEnabled(verdict.allowed);
    _captureRefusal->setText(verdict.refusal);
    // A reason is shown only beside a visible button. After a capture the form hides the button,
    // and the refusal goes with it.
    _captureRefusal->setHidden(_captureButton->isHidden() || verdict.refusal.isEmpty());
}
