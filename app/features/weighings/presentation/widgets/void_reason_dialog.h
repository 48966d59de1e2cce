#pragma once

#include <QDialog>

class AppLabel;
class QLineEdit;

// "Annuler la pesee": asks the reason of the cancellation (required), then, through the shared
// ConfirmationDialog, whether to go on. `confirmed` carries the reason once the user confirmed.
class VoidReasonDialog : public QDialog {
    Q_OBJECT
public:
    VoidReasonDialog(const QString &weighingCode, QWidget *parent);

Q_SIGNALS:
    void confirmed(const QString &reason);

private:
    void _askConfirmation();

    QString _weighingCode;
    QLineEdit *_reason;
    AppLabel *_error;
};
