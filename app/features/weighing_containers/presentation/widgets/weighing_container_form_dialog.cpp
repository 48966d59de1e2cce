/*
 * Builds the form for a new or an existing container and turns its fields back into an entity.
 * Saving goes through _validate, _buildEntity, the save action and accept, in that order, so
 * nothing is handed over while a field is in error. The tare crosses between text and number
 * through readTare and tareText, which can be used without a dialog.
 */
#include "features/weighing_containers/presentation/widgets/weighing_container_form_dialog.h"

#include "core/common/app_text_input.h"
#include "core/utils/decimal_text.h"
#include "core/utils/optional_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>

WeighingContainerFormDialog::TareReading WeighingContainerFormDialog::readTare(const QString &text)
{
    // Only a field left empty means "no tare": a field of spaces is a number typed wrong.
    if (text.isEmpty()) {
        return {0.0, {}};
    }
    const std::optional<double> weight = DecimalText::read(text);
    if (!weight) {
        return {std::nullopt, QStringLiteral("Veuillez entrer un nombre valide")};
    }
    // "-3" is refused here, but "-0" gets through because -0.0 < 0 is false; the addition below
    // then turns it into plain zero.
    if (*weight < 0) {
        return {std::nullopt, QStringLiteral("Valeur negative interdite")};
    }
    return {*weight + 0.0, {}}; // "-0" is stored and listed as 0
}

QString WeighingContainerFormDialog::tareText(double weight)
{
    // Uses the fewest digits that still identify the number, so 0.1 shows as "0.1" without
    // rounding noise.
    QString text = QString::number(weight, 'g', QLocale::FloatingPointShortest);
    // 12 comes out as "12" and becomes "12.0", while 12.5 is left alone. A text with an exponent,
    // such as "1e+20", must be left alone too, as a suffix would make it no number at all.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

// The base class is initialised before the members, so the title can still test container; it is
// moved into _container afterwards, and the body must use _container from then on.
WeighingContainerFormDialog::WeighingContainerFormDialog(std::optional<WeighingContainerEntity> container, SaveAction onSave,
                                                         QWidget *parent)
    : RecordFormDialog(QStringLiteral("WeighingContainerFormDialog"),
                       container ? QStringLiteral("Modifier le contenant") : QStringLiteral("Nouveau contenant"),
                       QStringLiteral("containerDialogTitle"), parent),
      _container(std::move(container)), _onSave(std::move(onSave))
{
    _name = new AppTextInput(QStringLiteral("Nom *"), true, fieldWidth, this);
    _name->setObjectName(QStringLiteral("containerNameInput"));
    _description = new AppTextInput(QStringLiteral("Description"), true, fieldWidth, this);
    _description->setObjectName(QStringLiteral("containerDescriptionInput"));
    _tare = new AppTextInput(QStringLiteral("Tare (kg)"), true, fieldWidth, this);
    _tare->setObjectName(QStringLiteral("containerTareInput"));
    _tare->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _active = new QCheckBox(QStringLiteral("Actif"), this);
    _active->setObjectName(QStringLiteral("containerActiveSwitch"));
    // These are the values of a new container; when editing, _fill overwrites them.
    _tare->setText(QStringLiteral("0.0"));
    _active->setChecked(true);
    if (_container) {
        _fill(*_container);
    }
    setFields({_name, _description, _tare, _active}, _container ? QStringLiteral("Modifier") : QStringLiteral("Creer"),
              [this] { _save(); });
}

void WeighingContainerFormDialog::_fill(const WeighingContainerEntity &container)
{
    _name->setText(container.name);
    _description->setText(container.description.value_or(QString()));
    _tare->setText(tareText(container.tareWeight));
    _active->setChecked(container.isActive);
}

std::optional<double> WeighingContainerFormDialog::_validate()
{
    // A name made only of spaces counts as missing. Both fields are checked before returning, so
    // one attempt to save shows both messages.
    const bool nameGiven = !_name->text().trimmed().isEmpty();
    _name->setErrorText(nameGiven ? QString() : QStringLiteral("Le nom est requis"));
    const TareReading tare = readTare(_tare->text());
    _tare->setErrorText(tare.error);
    // An empty result is the one signal not to save, so a valid tare is held back when the name is
    // missing. A tare of 0 is still a present value and passes.
    return nameGiven ? tare.weight : std::nullopt;
}

WeighingContainerEntity WeighingContainerFormDialog::_buildEntity(double tareWeight) const
{
    WeighingContainerEntity entity;
    // An edited container keeps its identity, creation time and sync status, which the form does
    // not show. A new one keeps the entity's defaults: no id and the status "pending".
    if (_container) {
        entity.id = _container->id;
        entity.remoteId = _container->remoteId;
        entity.createdAt = _container->createdAt;
        entity.syncStatus = _container->syncStatus;
    }
    entity.name = _name->text().trimmed();
    entity.description = trimmedOrAbsent(_description->text());
    entity.tareWeight = tareWeight;
    entity.isActive = _active->isChecked();
    return entity;
}

void WeighingContainerFormDialog::_save()
{
    const std::optional<double> tareWeight = _validate();
    if (!tareWeight) {
        return;
    }
    // The record is handed over before the dialog closes. The action must be set, since calling an
    // empty std::function throws.
    _onSave(_buildEntity(*tareWeight));
    accept();
}
