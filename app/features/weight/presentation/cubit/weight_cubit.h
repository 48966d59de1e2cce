#pragma once

#include "core/state/cubit.h"
#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
#include "features/weight/presentation/cubit/weight_state.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>

#include <memory>
#include <optional>

class WeightStreamService;
class IWeightDisplay;

// The live weight of the whole process: turns the reader's three streams into states, sends each
// reading to the client display window in screen mode and lets the weighing forms capture the
// reading shown.
class WeightCubit : public Cubit<WeightState> {
    Q_OBJECT
public:
    WeightCubit(std::shared_ptr<WeightStreamService> weightStreamService, std::shared_ptr<IWeightDisplay> weightDisplay,
                QObject *parent = nullptr);
    ~WeightCubit() override;

    QCoro::Task<> startListening(SerialPortSettingsEntity settings);
    // The reading shown, or the reader's last one, while the reader runs and that reading arrived
    // after its last error or false status; none otherwise, so a weight from before a
    // disconnection is never captured.
    std::optional<WeightData> captureWeight();
    void resumeListening();
    void close() override;

private:
    void _cancelListeners();
    void _onReading(const WeightData &reading);
    void _onConnectionStatus(bool connected);
    void _onError(const QString &message);
    // Publishes the error or disconnection and tells the producer's screen.
    void _onScaleLost(const WeightState &state);
    void _tellWindowScaleLost();
    bool _isLastWeightLive() const;

    std::shared_ptr<WeightStreamService> _weightStreamService;
    std::shared_ptr<IWeightDisplay> _weightDisplay;
    QMetaObject::Connection _weightSubscription;
    QMetaObject::Connection _statusSubscription;
    QMetaObject::Connection _errorSubscription;
    bool _isScreenMode = false;
    // The reader's last reading came from the connected scale and no error or disconnection has
    // been reported since.
    bool _lastWeightIsLive = false;
    // In screen mode, the second window was last sent a reading (shown as "Connecte").
    bool _windowShowsAReading = false;
    quint64 _startListeningCalls = 0;
};
