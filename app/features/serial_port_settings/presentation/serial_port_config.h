#pragma once

#include "core/common/content_slot.h"
#include "features/serial_port_settings/domain/services/i_serial_port_service.h"
#include "features/serial_port_settings/presentation/cubits/get_serial_port_settings_cubit.h"
#include "features/serial_port_settings/presentation/cubits/test_serial_port_cubit.h"
#include "features/serial_port_settings/presentation/cubits/update_serial_port_settings_cubit.h"
// Capture rule of the station
#include "features/serial_port_settings/domain/services/i_capture_settings_applier.h"
#include "features/serial_port_settings/presentation/cubits/get_capture_settings_cubit.h"
#include "features/serial_port_settings/presentation/cubits/update_capture_settings_cubit.h"
// Saved settings applied without a new log-in
#include "features/serial_port_settings/domain/services/i_scale_settings_applier.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppLabel;
class ApplySettingsLine;
class CaptureRuleFields;
class LoadingWidget;
class OutputTypeChoice;
class PortLineFields;
class QCheckBox;
class QPushButton;

// The "Config Com" tab: the scale's input port and line, the link's on/off switch, the output
// (client display window or repeater on a second port), the station's capture rule, and the port
// test. It owns its state holders, reads the settings as soon as it is built, and lists the
// detected ports. "Valider" saves the capture rule first, then the port settings; saved port
// settings apply from the next log-in, which a line then says, with "Appliquer maintenant" to
// apply them at once where the station's reader can be told.
class SerialPortConfig : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<GetSerialPortSettingsCubit> getSettings;
        std::shared_ptr<UpdateSerialPortSettingsCubit> updateSettings;
        std::shared_ptr<ISerialPortService> ports;
        // A new port test state holder for each test dialog.
        std::function<std::shared_ptr<TestSerialPortCubit>()> newTest;
        // Capture rule of the station; the applier (none when nothing captures weights) is told
        // of each rule saved.
        std::shared_ptr<GetCaptureSettingsCubit> getCapture;
        std::shared_ptr<UpdateCaptureSettingsCubit> updateCapture;
        std::shared_ptr<ICaptureSettingsApplier> captureApplier;
        // Restarts the reader with the saved settings (none when nothing reads a scale).
        std::shared_ptr<IScaleSettingsApplier> scaleApplier;
    };

    explicit SerialPortConfig(Services services, QWidget *parent = nullptr);

    GetSerialPortSettingsCubit *settingsCubit() const { return _services.getSettings.get(); }
    UpdateSerialPortSettingsCubit *saveCubit() const { return _services.updateSettings.get(); }
    bool isEditing() const { return _editing; }
    PortLineFields *inputFields() const { return _input; }
    PortLineFields *outputFields() const { return _output; }
    QWidget *outputSection() const { return _outputSection; }
    QCheckBox *activeSwitch() const { return _active; }
    OutputTypeChoice *screenChoice() const { return _screen; }
    OutputTypeChoice *repeaterChoice() const { return _repeater; }
    CaptureRuleFields *captureRuleFields() const { return _captureFields; }
    GetCaptureSettingsCubit *captureSettingsCubit() const { return _services.getCapture.get(); }
    UpdateCaptureSettingsCubit *captureSaveCubit() const { return _services.updateCapture.get(); }
    ApplySettingsLine *applySettingsLine() const { return _applyLine; }

private:
    QWidget *_buildForm();
    QWidget *_buildHeader();
    QWidget *_buildInputSection();
    QWidget *_buildOutputTypeSection();
    QWidget *_buildOutputSection();
    QWidget *_buildActions();
    // Capture rule of the station
    QWidget *_buildCaptureRuleSection();
    void _showCaptureSettings(const GetCaptureSettingsState &state);
    void _showCaptureSave(const UpdateCaptureSettingsState &state);
    bool _isSaving() const;
    void _showSettings(const GetSerialPortSettingsState &state);
    void _showSave(const UpdateSerialPortSettingsState &state);
    void _listPorts();
    void _fill(const std::optional<SerialPortSettingsEntity> &settings);
    void _setEditing(bool editing);
    void _chooseOutputType(const QString &outputType);
    void _updateHeaderButtons();
    bool _checkPortNames();
    SerialPortSettingsEntity _formSettings() const;
    void _save();
    void _cancel();
    void _openTest();
    QCoro::Task<> _applyNow();

    Services _services;
    std::optional<ContentSlot> _stateSlot;
    QWidget *_form = nullptr;
    QPushButton *_test = nullptr;
    QPushButton *_edit = nullptr;
    LoadingWidget *_saving = nullptr;
    PortLineFields *_input = nullptr;
    QPushButton *_refresh = nullptr;
    QCheckBox *_active = nullptr;
    OutputTypeChoice *_screen = nullptr;
    OutputTypeChoice *_repeater = nullptr;
    QWidget *_outputSection = nullptr;
    PortLineFields *_output = nullptr;
    QWidget *_actions = nullptr;
    QPushButton *_validate = nullptr;
    ApplySettingsLine *_applyLine = nullptr;

    bool _editing = false;
    std::optional<SerialPortSettingsEntity> _held;
    QStringList _detectedPorts;
    QString _outputType = QStringLiteral("screen");

    // Capture rule of the station
    CaptureRuleFields *_captureFields = nullptr;
    AppLabel *_captureError = nullptr;
    std::optional<CaptureSettingsEntity> _heldCapture;
    // What "Valider" saves once the capture rule is saved.
    SerialPortSettingsEntity _pendingSettings;
    CaptureSettingsEntity _pendingCapture;
};
