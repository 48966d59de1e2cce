#pragma once

#include "features/weighings/domain/entities/captured_weight.h"

#include <QDialog>

#include <optional>

class AppLabel;
class QLineEdit;

// "Saisie manuelle": the weight in kilograms (a point or a comma as separator, above zero) and
// the reason, at least 5 characters. Opened without blocking; `weightEntered` carries the manual
// weight when both are valid, and the dialog closes.
class ManualWeightDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int minimumReasonLength = 5;

    explicit ManualWeightDialog(QWidget *parent);

    // The weight typed, when it is a number above zero; "1250,5" and "1250.5" are the same.
    static std::optional<double> parseKilograms(const QString &text);

Q_SIGNALS:
    void weightEntered(const CapturedWeight &weight);

private:
    void _confirm();

    QLineEdit *_weight;
    QLineEdit *_reason;
    AppLabel *_error;
};
