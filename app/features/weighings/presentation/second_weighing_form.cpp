/*
 * Takes the second weight of one weighing, previews the net weight and amount, and submits the
 * completion. A weight arrives from the scale through _captureWeight or from the manual dialog,
 * and both end in _useCapturedWeight. _capturedWeight, the states of the two cubits and the
 * permissions decide what the form shows; _refresh derives the controls from them and must run
 * after a change to one of them. Submitting hands over to the completion cubit, whose states come
 * back through _observeCompletion.
 */
#include "features/weighings/presentation/second_weighing_form.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_theme.h"
#include "core/utils/overloaded.h"
#include "features/weighings/domain/entities/amount_payable.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "features/weighings/presentation/widgets/net_weight_preview.h"
#include "features/weighings/presentation/widgets/second_weighing_details.h"
// The weighing journal
#include "features/weighings/domain/entities/manual_weight_mark.h"
#include "features/weighings/presentation/widgets/manual_weight_button.h"
#include "features/weighings/presentation/widgets/manual_weight_dialog.h"
#include "features/weight/presentation/cubit/weight_cubit.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int buttonIconSize = 18;

QIcon buttonIcon(const QString &name)
{
    return AppIcon::icon(name, QColor::fromRgba(AppTheme::primaryColor), buttonIconSize, QColor(Qt::gray));
}
} // namespace

SecondWeighingForm::SecondWeighingForm(WeighingEntity weighing, std::shared_ptr<CompleteWeighingCubit> completeWeighing,
                                       std::shared_ptr<WeightCubit> weight, QWidget *parent)
    : QWidget(parent), _weighing(std::move(weighing)), _completeWeighing(std::move(completeWeighing)), _weight(std::move(weight))
{
    // Id 42 gives "second_weighing_42"; a weighing without an id gets 0.
    setObjectName(QStringLiteral("second_weighing_%1").arg(_weighing.id.value_or(0)));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(new SecondWeighingDetails(_weighing, this), 3);
    layout->addWidget(_buildWeightColumn(), 2);

    // Connected only after the columns are built, because _refresh uses widget pointers that are
    // null until then.
    connect(_weight.get(), &CubitBase::stateChanged, this, &SecondWeighingForm::_refresh);
    _observeCompletion();
}

QWidget *SecondWeighingForm::_buildWeightColumn()
{
    auto *column = new QWidget(this);
    auto *title = new AppLabel(QStringLiteral("Capture du poids"), column);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    _liveWeight = new LiveWeightDisplay(_weight.get(), QStringLiteral("2eme Pesee"), column);
    _liveWeight->setOnCapture([this] { _captureWeight(); });
    _preview = new NetWeightPreview(column);
    auto *back = new QPushButton(buttonIcon(QStringLiteral("arrow_back")), QStringLiteral("Retour a la liste"), column);
    back->setObjectName(QStringLiteral("backToListButton"));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, &SecondWeighingForm::backToListRequested);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(title);
    layout->addWidget(_liveWeight);
    // The weighing journal: "Saisie manuelle" under the capture button, for administrators.
    _manualWeightButton = ManualWeightButton::create(column);
    // Hidden until _refresh finds a role that may type a weight; the default role is operator, so
    // setPermissions has to come first.
    _manualWeightButton->hide();
    connect(_manualWeightButton, &QPushButton::clicked, this, &SecondWeighingForm::_enterManualWeight);
    layout->addWidget(_manualWeightButton, 0, Qt::AlignHCenter);
    layout->addWidget(_preview);
    layout->addWidget(_buildButtons());
    layout->addWidget(back, 0, Qt::AlignHCenter);
    layout->addStretch();
    return column;
}

QWidget *SecondWeighingForm::_buildButtons()
{
    auto *buttons = new QWidget(this);
    _retake = new QPushButton(buttonIcon(QStringLiteral("refresh")), QStringLiteral("Reprendre"), buttons);
    _retake->setObjectName(QStringLiteral("retakeWeightButton"));
    connect(_retake, &QPushButton::clicked, this, &SecondWeighingForm::_resetCapturedWeight);
    _complete = new QPushButton(buttonIcon(QStringLiteral("check")), QStringLiteral("Terminer la pesee"), buttons);
    _complete->setObjectName(QStringLiteral("completeWeighingButton"));
    connect(_complete, &QPushButton::clicked, this, &SecondWeighingForm::_submitSecondWeighing);
    _captureHint = new AppLabel(QStringLiteral("Capturez le poids avant de valider"), buttons);
    _captureHint->setObjectName(QStringLiteral("captureHint"));
    _captureHint->setStyleSheet(QStringLiteral("color: #e65100;"));
    auto *layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_retake);
    layout->addWidget(_complete);
    layout->addWidget(_captureHint);
    layout->addStretch();
    return buttons;
}

// Each state refreshes the controls first, so they match the cubit before a notice appears. A
// failure keeps the captured weight, which lets the operator submit again without a new capture.
void SecondWeighingForm::_observeCompletion()
{
    _completeWeighing->observe(this, Overloaded{[this](const CompleteWeighingInitial &) { _refresh(); },
                                                [this](const CompleteWeighingLoading &) { _refresh(); },
                                                [this](const CompleteWeighingSuccess &success) {
                                                    _refresh();
                                                    // Actions need both a provider and a stored id;
                                                    // otherwise the notice is shown without them.
                                                    const QList<AppNotice::Action> actions =
                                                        _completionActions && _weighing.id ? _completionActions(this, *_weighing.id)
                                                                                           : QList<AppNotice::Action>();
                                                    AppNotice::showSuccess(this, completionMessage(success), actions);
                                                    // Emitted last, so nothing here touches the form
                                                    // after a receiver has reacted, for example by
                                                    // closing it.
                                                    Q_EMIT weighingCompleted();
                                                },
                                                [this](const CompleteWeighingFailure &failed) {
                                                    _refresh();
                                                    AppNotice::showError(this, QStringLiteral("Erreur: ") + failed.failure.message());
                                                }});
}

QString SecondWeighingForm::completionMessage(const CompleteWeighingSuccess &success)
{
    // The C locale keeps a decimal point whatever the system language: 839.96 reads "840.0".
    QString message = QStringLiteral("Pesee terminee - Poids net: %1 kg").arg(QLocale::c().toString(success.netWeight, 'f', 1));
    if (success.amount) {
        message += QStringLiteral(" - Montant: ") + AmountPayable::text(success.amount);
    }
    return message;
}

// A click without a reading, without a weight in it or without a value in kilograms changes
// nothing on the form. The raw reading is passed on with the kilograms, so the weight keeps its
// source.
void SecondWeighingForm::_captureWeight()
{
    const std::optional<WeightData> reading = _weight->captureWeight();
    if (!reading || !reading->weight) {
        return;
    }
    const std::optional<double> kilograms = reading->kilograms();
    if (!kilograms) {
        return;
    }
    _useCapturedWeight(CapturedWeight::fromScale(*kilograms, reading->raw));
}

void SecondWeighingForm::_resetCapturedWeight()
{
    // Dropped before listening resumes, so a refresh caused by the scale cubit no longer sees the
    // old weight. A manual weight is discarded the same way.
    _capturedWeight.reset();
    _refresh();
    _weight->resumeListening();
}

void SecondWeighingForm::_submitSecondWeighing()
{
    // The button's enabled flag carries the conditions worked out in _refresh, so they are not
    // repeated here; the second test protects the dereference below.
    if (!_complete->isEnabled() || !_capturedWeight) {
        return;
    }
    _completeWeighing->completeWeighing(_weighing.refraction, _weighing, *_capturedWeight, _permissions.userId);
}

// Tells two gaps apart: no capture gives no preview at all, while a missing first weight gives a
// default NetWeights, as there is nothing to subtract from or compare with.
std::optional<NetWeights> SecondWeighingForm::_previewWeights() const
{
    if (!_capturedWeight) {
        return std::nullopt;
    }
    if (!_weighing.weight1) {
        return NetWeights{};
    }
    return NetWeights::of(*_weighing.weight1, _capturedWeight->kilograms, _weighing.refraction);
}

std::optional<qint64> SecondWeighingForm::_previewAmount() const
{
    const std::optional<NetWeights> weights = _previewWeights();
    if (!weights) {
        return std::nullopt;
    }
    // The refracted weight takes precedence: with a net weight of 840 and a refracted one of 815,
    // the amount is based on 815; without a refracted weight, on 840.
    return AmountPayable::of(weights->refractedWeight.value_or(weights->netWeight), _weighing.productPrice, _weighing.productUnit);
}

// A captured state counts as connected too, so completion is not blocked while the scale cubit
// rests in it.
bool SecondWeighingForm::_isScaleConnected() const
{
    return _weight->is<WeightReceived>() || _weight->is<WeightCaptured>();
}

// Changes only widgets, never the weight or the cubits, so it may run at any time and repeatedly.
// If the scale drops out after a capture, the weight stays but completion is disabled until a
// later state change finds it connected; a manual weight stays submittable throughout.
void SecondWeighingForm::_refresh()
{
    const bool captured = _capturedWeight.has_value();
    const bool completing = _completeWeighing->is<CompleteWeighingLoading>();
    _liveWeight->setCapturedWeight(captured ? std::optional<double>(_capturedWeight->kilograms) : std::nullopt);
    _liveWeight->setTitle(QStringLiteral("2eme Pesee") + ManualWeightMark::suffix(captured && _capturedWeight->isManual()));
    _liveWeight->setShowCaptureButton(!captured);
    _preview->showWeights(_previewWeights(), _weighing.refraction);
    _preview->showAmount(_previewAmount());
    _retake->setVisible(captured);
    _retake->setEnabled(!completing);
    // A manual weight does not come from the scale, so it does not wait for it.
    _complete->setEnabled(captured && (_isScaleConnected() || _capturedWeight->isManual()) && !completing);
    // Offered only while there is no weight, so a capture must first be dropped with "Reprendre"
    // before one can be typed.
    _manualWeightButton->setVisible(_permissions.mayEnterManualWeight() && !captured && !completing);
    _complete->setIcon(buttonIcon(completing ? QStringLiteral("hourglass_top") : QStringLiteral("check")));
    _captureHint->setVisible(!captured);
}

// The weighing journal

void SecondWeighingForm::setPermissions(const WeighingPermissions &permissions)
{
    // Until this is called there is no user id, and a submission would carry none.
    _permissions = permissions;
    _refresh();
}

void SecondWeighingForm::_enterManualWeight()
{
    // Not deleted here because the dialog deletes itself on closing. open() returns at once, so
    // the weight arrives later by signal; cancelling sends none and leaves the form unchanged.
    auto *dialog = new ManualWeightDialog(this);
    connect(dialog, &ManualWeightDialog::weightEntered, this, &SecondWeighingForm::_useCapturedWeight);
    dialog->open();
}

// Common end of both entry paths; a new weight replaces any earlier one.
void SecondWeighingForm::_useCapturedWeight(CapturedWeight weight)
{
    _capturedWeight = std::move(weight);
    _refresh();
}
