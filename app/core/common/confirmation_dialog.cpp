/*
 * Builds a modal question whose two buttons map straight onto the dialog's reject and accept
 * signals. The constructor does all the work: it creates the labels and buttons, connects them and
 * stacks them in a layout. The caller connects to the result before opening the dialog, and holds
 * no result object afterwards.
 */
#include "core/common/confirmation_dialog.h"

#include <QHBoxLayout>
#include "core/common/app_label.h"
#include <QPushButton>
#include <QVBoxLayout>

ConfirmationDialog::ConfirmationDialog(const QString &title, const QString &text, const QString &confirmText,
                                       const QString &confirmStyle, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfirmationDialog"));
    // The dialog must be created with new, and a pointer to it is not valid after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setModal(true);

    auto *heading = new AppLabel(title, this);
    heading->setObjectName(QStringLiteral("confirmationTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    auto *message = new AppLabel(text, this);
    message->setObjectName(QStringLiteral("confirmationText"));
    message->setWordWrap(true);

    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    auto *confirm = new QPushButton(confirmText, this);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setStyleSheet(confirmStyle);
    // Both slots end the dialog, so either click also leads to its deletion.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(heading);
    layout->addWidget(message);
    layout->addLayout(buttons);
}
