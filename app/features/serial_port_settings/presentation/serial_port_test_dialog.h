#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
#include "features/serial_port_settings/presentation/cubits/test_serial_port_cubit.h"

#include <QDialog>

#include <memory>

class AppLabel;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Opens the port of `settings` on demand and shows, live, the text that arrives on it. It owns
// its test state holder: closing the dialog in any way closes the test's port.
class SerialPortTestDialog : public QDialog {
    Q_OBJECT
public:
    SerialPortTestDialog(SerialPortSettingsEntity settings, std::shared_ptr<TestSerialPortCubit> cubit, QWidget *parent = nullptr);

    TestSerialPortCubit *cubit() const { return _cubit.get(); }

private:
    QWidget *_buildHeader();
    QWidget *_buildPortBox();
    QWidget *_buildConsole();
    void _show(const TestSerialPortState &state);
    void _showStatus(QRgb color, const QString &status, const QString &data);
    void _closeDialog();

    const SerialPortSettingsEntity _settings;
    std::shared_ptr<TestSerialPortCubit> _cubit;
    QLabel *_dot = nullptr;
    AppLabel *_status = nullptr;
    QPlainTextEdit *_data = nullptr;
    QPushButton *_stop = nullptr;
    QPushButton *_start = nullptr;
};
