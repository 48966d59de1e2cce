#pragma once

#include "features/weighings/domain/entities/journaled_weighing_writes.h"
#include "features/weighings/domain/entities/weighing_entity.h"

#include <QDialog>

#include <functional>
#include <optional>

class AppLabel;
class QLineEdit;

// "Annuler la pesee": asks the reason of the cancellation (required), then, through the shared
// ConfirmationDialog, whether to go on. `confirmed` carries the reason once the user confirmed.
class VoidReasonDialog : public QDialog {
    Q_OBJECT
public:
    VoidReasonDialog(const QString &weighingCode, QWidget *parent);

    // Opens the dialog for a stored weighing; once confirmed, `onConfirmed` gets the void to make.
    static void ask(const WeighingEntity &weighing, std::optional<qint64> userId, QWidget *parent,
                    std::function<void(const WeighingVoid &request)> onConfirmed);

Q_SIGNALS:
    void confirmed(const QString &reason);

private:
    void _askConfirmation();

    QString _weighingCode;
    QLineEdit *_reason;
    AppLabel *_error;
};
