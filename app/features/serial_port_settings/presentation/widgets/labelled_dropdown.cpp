/*
 * Wraps a combo box so that "no value" is a state of its own, held as index -1 and, in an editable
 * box, as empty text. Callers fill it with setOptions, then exchange values through setValue,
 * value and text; a change of index or of typed text is passed on as valueChanged. The error line
 * takes up room only while it has a message.
 */
#include "features/serial_port_settings/presentation/widgets/labelled_dropdown.h"

#include "core/common/app_label.h"
#include "core/common/app_theme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString placeholder = QStringLiteral("Selectionner");
}

LabelledDropdown::LabelledDropdown(const QString &label, QWidget *parent)
    : QWidget(parent), _label(new AppLabel(label, this)), _combo(new QComboBox(this)), _error(new AppLabel(this))
{
    _label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _combo->setPlaceholderText(placeholder);
    _combo->setMinimumHeight(40);
    _error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppTheme::css(AppTheme::errorRed)));
    _error->hide();
    connect(_combo, &QComboBox::currentIndexChanged, this, &LabelledDropdown::valueChanged);
    connect(_combo, &QComboBox::editTextChanged, this, &LabelledDropdown::valueChanged);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(_label);
    layout->addWidget(_combo);
    layout->addWidget(_error);
}

void LabelledDropdown::setLabel(const QString &label)
{
    _label->setText(label);
}

QString LabelledDropdown::label() const
{
    return _label->text();
}

void LabelledDropdown::setEditable()
{
    _combo->setEditable(true);
    // Typed text stays in the edit field and does not become a new option when Enter is pressed.
    _combo->setInsertPolicy(QComboBox::NoInsert);
    _combo->lineEdit()->setPlaceholderText(placeholder);
    _combo->setCurrentIndex(-1);
}

void LabelledDropdown::setOptions(const QList<Option> &options)
{
    // The value is read before clear() wipes it and put back after the refill. With COM3 chosen
    // and COM1 and COM4 as new options, the list ends as COM3, COM1, COM4 with COM3 still current.
    const std::optional<QVariant> kept = value();
    // Blocks the combo's signals until the method returns, so that a refill does not reach
    // listeners as valueChanged. Calling setValue directly has no such block.
    const QSignalBlocker quiet(_combo);
    _combo->clear();
    for (const Option &option : options) {
        _combo->addItem(option.shown, option.value);
    }
    setValue(kept);
}

void LabelledDropdown::setValue(const std::optional<QVariant> &value)
{
    if (!value) {
        _combo->setCurrentIndex(-1);
        // In an editable box the text is the value, so text typed without choosing an option must
        // go too.
        if (_combo->isEditable()) {
            _combo->clearEditText();
        }
        return;
    }
    int index = _combo->findData(*value);
    // The added row stays in the list until the next setOptions, even if another value is chosen
    // meanwhile.
    if (index < 0) {
        _combo->insertItem(0, value->toString(), *value);
        index = 0;
    }
    _combo->setCurrentIndex(index);
}

std::optional<QVariant> LabelledDropdown::value() const
{
    // An editable box answers with its trimmed text and ignores the option's data, because typed
    // text need not match an option: " COM3 " gives "COM3", and blanks alone give none.
    if (_combo->isEditable()) {
        const std::optional<QString> typed = text();
        return typed ? std::optional<QVariant>(*typed) : std::nullopt;
    }
    if (_combo->currentIndex() < 0) {
        return std::nullopt;
    }
    return _combo->currentData();
}

std::optional<QString> LabelledDropdown::text() const
{
    // A fixed list gives the text of the option's data, not its title, so an option shown as
    // "Paire" that holds "even" gives "even".
    const QString shown = _combo->isEditable() ? _combo->currentText().trimmed()
                                               : (_combo->currentIndex() < 0 ? QString() : _combo->currentData().toString());
    return shown.isEmpty() ? std::nullopt : std::optional<QString>(shown);
}

void LabelledDropdown::setErrorText(const QString &message)
{
    _error->setText(message);
    _error->setVisible(!message.isEmpty());
}

QString LabelledDropdown::errorText() const
{
    return _error->text();
}
