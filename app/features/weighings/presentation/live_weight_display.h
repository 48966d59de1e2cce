#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;
class WeightCubit;

// The live weight panel of the weighing forms: the scale's current reading, or the weight the form
// has captured, and the capture button. It has no state of its own and redraws on every state of
// the WeightCubit it observes.
class LiveWeightDisplay : public QWidget {
    Q_OBJECT
public:
    static inline const QString captureIconName = QStringLiteral("photo_camera");
    static constexpr int captureIconSize = 20;

    LiveWeightDisplay(WeightCubit *cubit, QString title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setCapturedWeight(std::optional<double> capturedWeight);
    void setOnCapture(std::function<void()> onCapture);
    void setShowCaptureButton(bool show);

    QString weightText() const;
    bool showsDisconnectedLine() const;
    // Trust of the weight: the stability badge, the line under the weight while the scale is not
    // connected, and why the capture button is disabled (empty when it is not, or when the line
    // already says why).
    static inline const QString stableBadgeText = QStringLiteral("STABLE");
    static inline const QString movingBadgeText = QStringLiteral("EN MOUVEMENT");
    static inline const QString reconnectingText = QStringLiteral("Reconnexion...");
    static inline const QString disconnectedText = QStringLiteral("Balance non connectee");
    // Under that line: where the port is set, and when a new one applies.
    static inline const QString settingsHintText =
        QStringLiteral("Le port de la balance se regle dans Parametrages > Config Com ; un nouveau port s'applique a la prochaine "
                       "connexion ou avec \"Appliquer maintenant\".");
    static inline const QString noDataText = QStringLiteral("Aucune donnee recue de la balance");
    QString badgeText() const;
    QString disconnectedLineText() const;
    // The settings hint, shown with the line while no scale is connected.
    QString settingsHint() const;
    QString captureRefusalText() const;

    // Three decimals, a point as separator, no grouping: 12.5 gives 12.500.
    static QString formatWeight(double weight);

private:
    void rebuild();
    QString currentWeightText() const;
    // What the line under the weight says while no live reading shows: the reader's error, if that
    // is the state, else why no reading comes.
    QString lineText() const;

    QPointer<WeightCubit> _cubit;
    std::optional<double> _capturedWeight;
    std::function<void()> _onCapture;
    bool _showCaptureButton = false;

    QLabel *_title = nullptr;
    QLabel *_weight = nullptr;
    QLabel *_unit = nullptr;
    QWidget *_disconnectedLine = nullptr;
    QPushButton *_captureButton = nullptr;
    // Trust of the weight
    QLabel *_badge = nullptr;
    QLabel *_disconnectedText = nullptr;
    QLabel *_settingsHint = nullptr;
    QLabel *_captureRefusal = nullptr;
    void _rebuildTrust();
};
