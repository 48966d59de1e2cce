#pragma once

#include "features/weight/domain/i_client_window.h"
#include "features/weight/domain/i_weight_display.h"
#include "features/weight/domain/weight_data.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ISecondWindowFacility;

// Opens and closes the window that faces the producer and sends it every reading. Its failures
// never reach the user: they are written to the debug output.
class ClientDisplayService : public QObject, public IWeightDisplay, public IClientWindow {
    Q_OBJECT
public:
    static inline const QString windowTitle = QStringLiteral("Tarvelo - Affichage Client");

    explicit ClientDisplayService(std::shared_ptr<ISecondWindowFacility> facility, QObject *parent = nullptr);

    // True when the window is open afterwards. A window held as open is only brought forward; if
    // its process has gone, a new window is opened. One window is created at a time.
    QCoro::Task<bool> openWindow(std::optional<QString> companyName) override;
    // Closes the window, also one still being opened (once it exists).
    QCoro::Task<> closeWindow() override;
    QCoro::Task<> updateWeight(WeightData reading);
    QCoro::Task<> updateConnectionStatus();
    // As the live weight's display: the reading, or "---" once the scale is lost.
    QCoro::Task<> showReading(WeightData reading) override { return updateWeight(std::move(reading)); }
    QCoro::Task<> showScaleLost() override { return updateConnectionStatus(); }

    bool isOpen() const { return _isOpen; }
    std::optional<qint64> windowId() const { return _windowId; }

    // The texts sent as "updateWeight".
    static QString weightMessage(const WeightData &reading);
    static QString disconnectedMessage();
    // The second window's start-argument text.
    static QString startArguments(const QString &companyName);

private:
    QCoro::Task<bool> _open(quint64 call, QString companyName);
    QCoro::Task<bool> _showHeldWindow();
    QCoro::Task<> _createWindow(quint64 call, QString companyName);
    QCoro::Task<bool> _keepUnlessClosedSince(quint64 call);
    QCoro::Task<> _closeHeldWindow();
    // Whether closeWindow was called after the open or close numbered `call`.
    bool _closedSince(quint64 call) const;
    void _forget();

    std::shared_ptr<ISecondWindowFacility> _facility;
    std::optional<qint64> _windowId;
    bool _isOpen = false;
    // Opens and closes are numbered in the order they are called.
    quint64 _lastCall = 0;
    quint64 _lastClose = 0;
    // Set while an open runs; finished when it ends.
    std::optional<QFuture<void>> _pendingOpen;
};
