#pragma once

#include <QFrame>

#include <functional>

class AppLabel;
class QPushButton;

// Shown in "Config Com" once port settings are saved: they apply from the next log-in, and, where
// the station can apply them at once, "Appliquer maintenant" does (the line then goes).
class ApplySettingsLine : public QFrame {
    Q_OBJECT
public:
    static inline const QString pendingText = QStringLiteral("Les nouveaux reglages s'appliqueront a la prochaine connexion");

    // Without `apply` the line only tells when the settings apply.
    explicit ApplySettingsLine(std::function<void()> apply, QWidget *parent = nullptr);

    void setApplying(bool applying);

private:
    AppLabel *_text;
    QPushButton *_apply;
};
