/*
 * Asks for a weight in kilograms and a reason, and sends them out as one manual CapturedWeight.
 * Confirming runs _confirm, which parses the weight, checks the reason, and then either emits
 * weightEntered and closes or shows an error and stays open. Cancelling closes without a signal.
 */
#include "features/weighings/presentation/widgets/manual_weight_dialog.h"

#include "core/common/app_label.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

ManualWeightDialog::ManualWeightDialog(QWidget *parent)
    : QDialog(parent), _weight(new QLineEdit(this)), _reason(new QLineEdit(this)), _error(new AppLabel(this))
{
    setObjectName(QStringLiteral("manualWeightDialog"));
    setWindowTitle(QStringLiteral("Saisie manuelle"));
    // The dialog frees itself once closed, so it must be created with new and not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    _weight->setObjectName(QStringLiteral("manualWeightInput"));
    _weight->setPlaceholderText(QStringLiteral("Poids (kg)"));
    _reason->setObjectName(QStringLiteral("manualReasonInput"));
    _reason->setPlaceholderText(QStringLiteral("Motif"));
    _error->setObjectName(QStringLiteral("manualWeightError"));
    _error->setStyleSheet(QStringLiteral("color: #c62828;"));
    _error->hide();

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("manualWeightCancel"));
    buttons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("manualWeightConfirm"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &ManualWeightDialog::_confirm);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Poids (kg)"), _weight);
    form->addRow(QStringLiteral("Motif"), _reason);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(_error);
    layout->addWidget(buttons);
}

std::optional<double> ManualWeightDialog::parseKilograms(const QString &text)
{
    QString number = text.trimmed();
    // A comma is read as the decimal mark: " 1250,5 " gives 1250.5, while "1,250.5" becomes
    // "1.250.5" and is refused.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double kilograms = QLocale::c().toDouble(number, &ok);
    // The finite test is needed because NaN would pass the comparison with zero, and infinity is
    // greater than it.
    if (!ok || !std::isfinite(kilograms) || kilograms <= 0.0) {
        return std::nullopt;
    }
    return kilograms;
}

void ManualWeightDialog::_confirm()
{
    const std::optional<double> kilograms = parseKilograms(_weight->text());
    // Trimmed before its length is measured, so spaces around it do not count towards the minimum.
    const QString reason = _reason->text().trimmed();
    if (!kilograms) {
        _error->setText(QStringLiteral("Poids invalide: un nombre de kg superieur a 0"));
    } else if (reason.size() < minimumReasonLength) {
        _error->setText(QStringLiteral("Motif requis (%1 caracteres au moins)").arg(minimumReasonLength));
    } else {
        // Sent before accept, so the receiver has the weight before the dialog starts to close.
        Q_EMIT weightEntered(CapturedWeight::manual(*kilograms, reason));
        accept();
        return;
    }
    // Reached only with an error; the weight is checked first, so two bad fields show only the
    // weight's message.
    _error->show();
}
