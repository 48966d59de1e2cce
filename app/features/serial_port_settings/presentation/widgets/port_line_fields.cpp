/*
 * Lays out five dropdowns in a two-column grid and converts between their variants and the typed
 * optionals of Values. A missing value passes through both directions as none, so no default is
 * filled in here. The port box takes free text, while the other four offer fixed lists that can
 * still gain a stored value they lack.
 */
#include "features/serial_port_settings/presentation/widgets/port_line_fields.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

QList<LabelledDropdown::Option> numbers(std::initializer_list<qint64> values)
{
    QList<LabelledDropdown::Option> options;
    for (const qint64 value : values) {
        // The variant holds a qint64, the type setValues also passes, so a stored 9600 finds its
        // option. A stored 2400 matches none and is added as the first row.
        options.append({QString::number(value), QVariant(value)});
    }
    return options;
}

// Wraps a value in a variant of its own type and keeps none as none, which
// LabelledDropdown::setValue takes as "clear the choice".
template<typename T>
std::optional<QVariant> variantOf(const std::optional<T> &value)
{
    return value ? std::optional<QVariant>(QVariant::fromValue(*value)) : std::nullopt;
}

std::optional<qint64> numberOf(const std::optional<QVariant> &value)
{
    // Testing for none first matters: converting an empty variant would give 0, which would pass
    // for a real setting.
    return value ? std::optional<qint64>(value->toLongLong()) : std::nullopt;
}

std::optional<QString> textOf(const std::optional<QVariant> &value)
{
    return value ? std::optional<QString>(value->toString()) : std::nullopt;
}

} // namespace

PortLineFields::PortLineFields(const QString &portLabel, QWidget *underPort, QWidget *besideStopBits, QWidget *parent)
    : QWidget(parent),
      _port(new LabelledDropdown(portLabel, this)),
      _baudRate(new LabelledDropdown(QStringLiteral("Bits par seconde"), this)),
      _dataBits(new LabelledDropdown(QStringLiteral("Bits de donnees"), this)),
      _parity(new LabelledDropdown(QStringLiteral("Parite"), this)),
      _stopBits(new LabelledDropdown(QStringLiteral("Bits d'arret"), this))
{
    // Lets a port be typed when it is not among the detected ones, for example while its device is
    // unplugged.
    _port->setEditable();
    _baudRate->setOptions(numbers({4800, 7200, 9600, 14400, 19200, 38400, 57600, 115200}));
    _dataBits->setOptions(numbers({7, 8}));
    // The French word is only shown; the lowercase English code is what setValues and values
    // exchange.
    _parity->setOptions({{QStringLiteral("Aucune"), QStringLiteral("none")},
                         {QStringLiteral("Paire"), QStringLiteral("even")},
                         {QStringLiteral("Impaire"), QStringLiteral("odd")}});
    _stopBits->setOptions(numbers({1, 2}));

    auto *portColumn = new QVBoxLayout;
    portColumn->setSpacing(4);
    portColumn->addWidget(_port);
    if (underPort) {
        portColumn->addWidget(underPort, 0, Qt::AlignLeft);
    }
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    // Joining the grid makes the column's widgets children of this one, so `underPort` is owned
    // and deleted here from then on. The same holds for `besideStopBits` when it is added below.
    grid->addLayout(portColumn, 0, 0, Qt::AlignTop);
    grid->addWidget(_baudRate, 0, 1, Qt::AlignTop);
    grid->addWidget(_dataBits, 1, 0);
    grid->addWidget(_parity, 1, 1);
    grid->addWidget(_stopBits, 2, 0);
    if (besideStopBits) {
        grid->addWidget(besideStopBits, 2, 1);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void PortLineFields::setDetectedPorts(const QStringList &names)
{
    QList<LabelledDropdown::Option> options;
    for (const QString &name : names) {
        options.append({name, name});
    }
    // setOptions restores the current text without emitting valueChanged, so the list can be
    // refreshed while the user is editing.
    _port->setOptions(options);
}

void PortLineFields::setValues(const Values &values)
{
    _port->setValue(variantOf(values.portName));
    _baudRate->setValue(variantOf(values.baudRate));
    _dataBits->setValue(variantOf(values.dataBits));
    _parity->setValue(variantOf(values.parity));
    _stopBits->setValue(variantOf(values.stopBits));
}

PortLineFields::Values PortLineFields::values() const
{
    // The port is read as trimmed text, so a field left blank gives none rather than an empty
    // name. The order must follow the members of Values, since the initializer is positional.
    return {_port->text(), numberOf(_baudRate->value()), numberOf(_dataBits->value()), textOf(_parity->value()),
            numberOf(_stopBits->value())};
}
