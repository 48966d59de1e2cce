#pragma once

#include "core/state/cubit.h"
#include "features/serial_port_settings/domain/entities/capture_settings_entity.h"
#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
#include "features/serial_port_settings/domain/services/i_capture_settings_applier.h"
#include "features/weight/domain/capture_verdict.h"
#include "features/weight/domain/motionless_weight_window.h"
#include "features/weight/presentation/cubit/weight_state.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QTimer>

#include <chrono>

#include <memory>
#include <optional>

class WeightStreamService;
class IWeightDisplay;

// The live weight of the whole process: turns the reader's three streams into states, sends each
// reading to the client display window in screen mode and lets the weighing forms capture the
// reading shown, under the station's capture rule. While the reader tries to reach a lost scale
// again the state is WeightReconnecting; a link that is up but has given no reading within the
// no-data delay is WeightNoData, until its first reading.
class WeightCubit : public Cubit<WeightState>, public ICaptureSettingsApplier {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultNoDataDelay{3000};

    WeightCubit(std::shared_ptr<WeightStreamService> weightStreamService, std::shared_ptr<IWeightDisplay> weightDisplay,
                QObject *parent = nullptr);
    ~WeightCubit() override;

    QCoro::Task<> startListening(SerialPortSettingsEntity settings);
    // The reading shown, or the reader's last one, while the reader runs and that reading arrived
    // after its last error or false status, and only when the capture rule accepts it; none
    // otherwise, so a weight from before a disconnection is never captured.
    std::optional<WeightData> captureWeight();
    void resumeListening();
    void close() override;

    // The rule applies to the readings from now on; the motionless judgement starts afresh.
    void applyCaptureSettings(const CaptureSettingsEntity &settings) override;
    const CaptureSettingsEntity &captureSettings() const { return _captureSettings; }
    // Whether captureWeight() would give a weight now, and what to tell the operator if not.
    CaptureVerdict captureVerdict() const;
    // The stability of the reading shown: the indicator's marker, or under the motionless rule
    // whether the weight is at rest over the window.
    bool isReadingStable() const;
    // A log-out: no further attempt to reach a lost scale until the next startListening().
    void stopReconnecting();
    // How long a link that is up may stay silent before the state says that no data came.
    void setNoDataDelay(std::chrono::milliseconds delay) { _noDataTimer.setInterval(delay); }

Q_SIGNALS:
    void captureSettingsChanged();

private:
    void _cancelListeners();
    void _onReading(const WeightData &reading);
    void _onConnectionStatus(bool connected);
    void _onError(const QString &message);
    void _onReconnectionScheduled();
    void _onNoData();
    // The reading captureWeight() would take now, if any.
    std::optional<WeightData> _capturableReading() const;
    bool _isStable(const WeightData &reading) const;
    // Publishes the error or disconnection and tells the producer's screen.
    void _onScaleLost(const WeightState &state);
    void _tellWindowScaleLost();
    bool _isLastWeightLive() const;

    std::shared_ptr<WeightStreamService> _weightStreamService;
    std::shared_ptr<IWeightDisplay> _weightDisplay;
    QMetaObject::Connection _weightSubscription;
    QMetaObject::Connection _statusSubscription;
    QMetaObject::Connection _errorSubscription;
    QMetaObject::Connection _reconnectionSubscription;
    CaptureSettingsEntity _captureSettings;
    MotionlessWeightWindow _motion{CaptureSettingsEntity::defaultWindowMs, CaptureSettingsEntity::defaultToleranceKg};
    bool _isScreenMode = false;
    // The reader's last reading came from the connected scale and no error or disconnection has
    // been reported since.
    bool _lastWeightIsLive = false;
    // In screen mode, the second window was last sent a reading (shown as "Connecte").
    bool _windowShowsAReading = false;
    quint64 _startListeningCalls = 0;
    // Runs from the link's coming up to its first reading.
    QTimer _noDataTimer;
};
