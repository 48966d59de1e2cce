#pragma once

#include "features/serial_port_settings/presentation/widgets/labelled_dropdown.h"

#include <QStringList>
#include <QWidget>

#include <optional>

// The five choices of one side of the scale link (input or output), in rows of two: port and
// speed, data bits and parity, stop bits and `besideStopBits` (may be null). `underPort` (may be
// null) goes under the port. A missing value stays none until read with its default.
class PortLineFields : public QWidget {
    Q_OBJECT
public:
    struct Values {
        std::optional<QString> portName;
        std::optional<qint64> baudRate;
        std::optional<qint64> dataBits;
        std::optional<QString> parity;
        std::optional<qint64> stopBits;
    };

    PortLineFields(const QString &portLabel, QWidget *underPort, QWidget *besideStopBits, QWidget *parent = nullptr);

    // The detected ports; a chosen port that is not among them stays, as the first item.
    void setDetectedPorts(const QStringList &names);
    void setValues(const Values &values);
    Values values() const;

    LabelledDropdown *port() const { return _port; }
    LabelledDropdown *baudRate() const { return _baudRate; }
    LabelledDropdown *dataBits() const { return _dataBits; }
    LabelledDropdown *parity() const { return _parity; }
    LabelledDropdown *stopBits() const { return _stopBits; }

private:
    LabelledDropdown *_port;
    LabelledDropdown *_baudRate;
    LabelledDropdown *_dataBits;
    LabelledDropdown *_parity;
    LabelledDropdown *_stopBits;
};
