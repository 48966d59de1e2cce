/*
 * Collects a reason, has it confirmed in a second dialog and only then reports it. ask() prepares
 * the request from the weighing and the user, opens the first dialog and returns at once; the
 * reason is filled in when the confirmed signal arrives. The first dialog is hidden during the
 * second, and answering no there ends the whole exchange without a signal.
 */
#include "features/weighings/presentation/widgets/void_reason_dialog.h"

#include "core/common/app_label.h"
#include "core/common/confirmation_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

VoidReasonDialog::VoidReasonDialog(const QString &weighingCode, QWidget *parent)
    : QDialog(parent), _weighingCode(weighingCode), _reason(new QLineEdit(this)), _error(new AppLabel(this))
{
    setObjectName(QStringLiteral("voidReasonDialog"));
    setWindowTitle(QStringLiteral("Annuler la pesee"));
    // "Retour" ends in reject(), which closes the dialog and so deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    _reason->setObjectName(QStringLiteral("voidReasonInput"));
    _reason->setPlaceholderText(QStringLiteral("Motif de l'annulation"));
    _error->setObjectName(QStringLiteral("voidReasonError"));
    _error->setStyleSheet(QStringLiteral("color: #c62828;"));
    _error->hide();
    auto *question = new AppLabel(QStringLiteral("Pesee ") + weighingCode + QStringLiteral(" - motif de l'annulation"), this);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Retour"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("voidReasonBack"));
    buttons->addButton(QStringLiteral("Continuer"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("voidReasonNext"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &VoidReasonDialog::_askConfirmation);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(_reason);
    layout->addWidget(_error);
    layout->addWidget(buttons);
}

void VoidReasonDialog::_askConfirmation()
{
    // Spaces alone count as no reason, and the trimmed text is what gets shown and sent on.
    const QString reason = _reason->text().trimmed();
    if (reason.isEmpty()) {
        _error->setText(QStringLiteral("Motif requis"));
        _error->show();
        return;
    }
    // The confirmation belongs to this dialog's parent. As a child of this dialog it would be
    // destroyed along with it.
    auto *confirmation = new ConfirmationDialog(
        QStringLiteral("Annuler la pesee"),
        QStringLiteral("Annuler definitivement la pesee ") + _weighingCode + QStringLiteral(" ?\nMotif: ") + reason,
        QStringLiteral("Annuler la pesee"), QStringLiteral("background-color: #c62828; color: white;"), parentWidget());
    confirmation->setObjectName(QStringLiteral("voidConfirmation"));
    connect(confirmation, &QDialog::accepted, this, [this, reason] { Q_EMIT confirmed(reason); });
    // This dialog stays (hidden) until the question is answered, so the answer still reaches it.
    connect(confirmation, &QDialog::finished, this, &QObject::deleteLater);
    // Hiding is not closing, so the delete-on-close attribute does not act here and the
    // connections above stay alive.
    hide();
    confirmation->open();
}

void VoidReasonDialog::ask(const WeighingEntity &weighing, std::optional<qint64> userId, QWidget *parent,
                           std::function<void(const WeighingVoid &request)> onConfirmed)
{
    auto *dialog = new VoidReasonDialog(weighing.weighingCode, parent);
    // The reason stays empty until it is confirmed, and a weighing without an id is passed on with
    // id 0.
    const WeighingVoid request{weighing.id.value_or(0), {}, userId};
    // The parent is the context of the connection, so it must not be null, and the callback is
    // dropped if it is destroyed first. Everything is captured by value because ask() has returned
    // long before the answer.
    connect(dialog, &VoidReasonDialog::confirmed, parent, [request, onConfirmed = std::move(onConfirmed)](const QString &reason) {
        WeighingVoid confirmed = request;
        confirmed.reason = reason;
        onConfirmed(confirmed);
    });
    dialog->open();
}
