#pragma once

#include "features/weighings/domain/entities/net_weights.h"
#include "features/weighings/presentation/cubits/complete_weighing_cubit.h"
// The weighing journal
#include "features/weighings/presentation/weighing_permissions.h"

#include "core/common/app_notice.h"

#include <QWidget>

#include <functional>

#include <memory>
#include <optional>

class AppLabel;
class LiveWeightDisplay;
class NetWeightPreview;
class QPushButton;
class WeightCubit;

// Completes a pending weighing: its first weighing's details on the left; on the right the live
// weight, the net-weight preview and "Terminer la pesee". The second weight is only ever one
// captured from a live reading of the connected scale, in kilograms: until then, and while the
// scale is not connected, the form cannot be completed. It owns its completion holder.
class SecondWeighingForm : public QWidget {
    Q_OBJECT
public:
    SecondWeighingForm(WeighingEntity weighing, std::shared_ptr<CompleteWeighingCubit> completeWeighing,
                       std::shared_ptr<WeightCubit> weight, QWidget *parent = nullptr);

    const WeighingEntity &weighing() const { return _weighing; }
    std::optional<double> capturedWeight() const
    {
        return _capturedWeight ? std::optional<double>(_capturedWeight->kilograms) : std::nullopt;
    }
    // The weighing journal: who completes the weighing, and whether "Saisie manuelle" is offered.
    void setPermissions(const WeighingPermissions &permissions);
    // "Pesee terminee - Poids net: 840.0 kg", followed by " - Montant: 798 000 FCFA" when the
    // weighing has an amount payable.
    static QString completionMessage(const CompleteWeighingSuccess &success);
    // Weighing tickets: what the completion notice offers for the completed weighing.
    using CompletionActions = std::function<QList<AppNotice::Action>(QWidget *anyWidgetOfWindow, qint64 weighingId)>;
    void setCompletionActions(CompletionActions completionActions) { _completionActions = std::move(completionActions); }

Q_SIGNALS:
    // The completion is stored; its notice is shown.
    void weighingCompleted();
    // "Retour a la liste": nothing is stored.
    void backToListRequested();

private:
    QWidget *_buildWeightColumn();
    QWidget *_buildButtons();
    void _captureWeight();
    void _resetCapturedWeight();
    void _submitSecondWeighing();
    void _observeCompletion();
    // Net and refracted weights with the captured weight; none before a capture.
    std::optional<NetWeights> _previewWeights() const;
    // Amount payable of the previewed weights; none before a capture or without price or unit.
    std::optional<qint64> _previewAmount() const;
    bool _isScaleConnected() const;
    void _refresh();
    void _enterManualWeight();
    void _useCapturedWeight(CapturedWeight weight);

    WeighingEntity _weighing;
    CompletionActions _completionActions;
    std::shared_ptr<CompleteWeighingCubit> _completeWeighing;
    std::shared_ptr<WeightCubit> _weight;
    std::optional<CapturedWeight> _capturedWeight;
    WeighingPermissions _permissions;

    LiveWeightDisplay *_liveWeight = nullptr;
    NetWeightPreview *_preview = nullptr;
    QPushButton *_retake = nullptr;
    QPushButton *_complete = nullptr;
    AppLabel *_captureHint = nullptr;
    QPushButton *_manualWeightButton = nullptr;
};
