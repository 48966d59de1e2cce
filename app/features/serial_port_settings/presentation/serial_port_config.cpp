/*
 * Builds the settings form and moves values between its fields and the state holders. Loaded
 * settings fill the fields, and _save reads them back into pending copies. The capture rule is
 * saved first; its success starts the port settings save, whose success reloads the settings and
 * ends editing. _held and _heldCapture keep the last loaded values, which a cancel restores and
 * against which a reload is compared.
 */
#include "features/serial_port_settings/presentation/serial_port_config.h"

#include "core/common/app_cancel_button.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_primary_button.h"
#include "core/common/app_theme.h"
#include "core/common/app_validation_button.h"
#include "core/common/loading_widget.h"
#include "core/utils/overloaded.h"
#include "features/serial_port_settings/presentation/port_name_rule.h"
#include "features/serial_port_settings/presentation/serial_port_test_dialog.h"
#include "features/serial_port_settings/presentation/widgets/apply_settings_line.h"
#include "features/serial_port_settings/presentation/widgets/capture_rule_fields.h"
#include "features/serial_port_settings/presentation/widgets/output_type_choice.h"
#include "features/serial_port_settings/presentation/widgets/port_line_fields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString screenType = QStringLiteral("screen");
const QString repeaterType = QStringLiteral("repeater");

// The plural starts at two: 0 gives "Port (aucun detecte)", 1 gives "Port (1 disponible)" and 3
// gives "Port (3 disponibles)".
QString portCountLabel(qsizetype detected)
{
    if (detected == 0) {
        return QStringLiteral("Port (aucun detecte)");
    }
    return QStringLiteral("Port (%1 disponible%2)").arg(detected).arg(detected >= 2 ? QStringLiteral("s") : QString());
}

AppLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *title = new AppLabel(text, parent);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    return title;
}

// An empty stored name means that no port is chosen, so the field receives nullopt instead of an
// empty text. _formSettings makes the opposite conversion when it reads the form.
std::optional<QString> chosenPort(const QString &name)
{
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

// The initialisers are positional, so their order has to follow the fields of
// PortLineFields::Values.
PortLineFields::Values inputOf(const SerialPortSettingsEntity &settings)
{
    return {chosenPort(settings.portName), settings.baudRate, settings.dataBits, settings.parity, settings.stopBits};
}

// Uses the same positional order as inputOf, so that the two sides of the link can share one
// widget type.
PortLineFields::Values outputOf(const SerialPortSettingsEntity &settings)
{
    return {chosenPort(settings.outputPortName), settings.outputBaudRate, settings.outputDataBits, settings.outputParity,
            settings.outputStopBits};
}

} // namespace

SerialPortConfig::SerialPortConfig(Services services, QWidget *parent) : QWidget(parent), _services(std::move(services))
{
    setObjectName(QStringLiteral("SerialPortConfig"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Has to come before the calls below: _listPorts, _setEditing and the observers dereference
    // widgets that _buildForm creates.
    _form = _buildForm();
    layout->addWidget(_form, 1);
    _stateSlot.emplace(layout);

    _listPorts();
    // Starts read-only. This also hides the refresh button and the action row, which the builders
    // leave visible.
    _setEditing(false);
    // The observers ignore their argument and read the holder's current state, which gives the
    // handlers the full variant to inspect.
    _services.updateSettings->observe(this, [this](const auto &) { _showSave(_services.updateSettings->state()); });
    _services.getSettings->observe(this, [this](const auto &) { _showSettings(_services.getSettings->state()); });
    // Called once the observer is in place, so that the states this load goes through reach
    // _showSettings.
    _services.getSettings->call();
    // Capture rule of the station
    _services.updateCapture->observe(this, [this](const auto &) { _showCaptureSave(_services.updateCapture->state()); });
    _services.getCapture->observe(this, [this](const auto &) { _showCaptureSettings(_services.getCapture->state()); });
    _services.getCapture->call();
}

QWidget *SerialPortConfig::_buildForm()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("serialPortForm"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(_buildHeader());
    // Stays an empty function when there is no applier. _applyNow is reachable only through this
    // callback, so it can use scaleApplier without a null check.
    std::function<void()> apply;
    if (_services.scaleApplier) {
        // A QCoro task starts running when it is called, so the returned task can be dropped here.
        apply = [this] { _applyNow(); };
    }
    _applyLine = new ApplySettingsLine(std::move(apply), content);
    // Hidden until a port settings save succeeds; _showSave reveals it and _applyNow hides it
    // again.
    _applyLine->hide();
    layout->addWidget(_applyLine);
    // One indicator serves both saves, since its visibility follows _isSaving.
    _saving = new LoadingWidget(QColor(AppTheme::primaryColor), content);
    _saving->setObjectName(QStringLiteral("savingIndicator"));
    _saving->hide();
    layout->addWidget(_saving);
    layout->addWidget(_buildInputSection());
    layout->addWidget(_buildOutputTypeSection());
    layout->addWidget(_buildOutputSection());
    layout->addWidget(_buildCaptureRuleSection());
    layout->addWidget(_buildActions());
    layout->addStretch();
    scroll->setWidget(content);
    return scroll;
}

QWidget *SerialPortConfig::_buildHeader()
{
    auto *header = new QWidget(this);
    auto *title = new AppLabel(QStringLiteral("Configuration du port serie"), header);
    title->setObjectName(QStringLiteral("serialPortTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));
    // Kept as a member, like _edit, because _updateHeaderButtons changes its visibility with the
    // chosen port and the edit mode.
    _test = new AppPrimaryButton(QStringLiteral("Tester"), QStringLiteral("cable"), [this] { _openTest(); }, header);
    _test->setObjectName(QStringLiteral("testPortButton"));
    _edit = new AppPrimaryButton(QStringLiteral("Modifier"), QStringLiteral("edit"), [this] { _setEditing(true); }, header);
    _edit->setObjectName(QStringLiteral("editSettingsButton"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(_test);
    layout->addWidget(_edit);
    return header;
}

QWidget *SerialPortConfig::_buildInputSection()
{
    auto *section = new QWidget(this);
    _refresh = new QPushButton(QStringLiteral("Rafraichir"), section);
    _refresh->setObjectName(QStringLiteral("refreshPortsButton"));
    _refresh->setFlat(true);
    _refresh->setCursor(Qt::PointingHandCursor);
    _refresh->setStyleSheet(QStringLiteral("color: %1; text-decoration: underline; border: none;").arg(AppTheme::css(AppTheme::primaryColor)));
    connect(_refresh, &QPushButton::clicked, this, &SerialPortConfig::_listPorts);

    auto *state = new QWidget(section);
    auto *stateLabel = new AppLabel(QStringLiteral("Etat"), state);
    stateLabel->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // The initial caption has to match an unchecked box, because toggled is not emitted until the
    // state really changes.
    _active = new QCheckBox(QStringLiteral("Inactive"), state);
    _active->setObjectName(QStringLiteral("activeSwitch"));
    // Only the caption follows the signal; _formSettings reads the value from the check box
    // itself.
    connect(_active, &QCheckBox::toggled, this,
            [this](bool on) { _active->setText(on ? QStringLiteral("Active") : QStringLiteral("Inactive")); });
    auto *stateLayout = new QVBoxLayout(state);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->setSpacing(4);
    stateLayout->addWidget(stateLabel);
    stateLayout->addWidget(_active, 0, Qt::AlignLeft);
    stateLayout->addStretch();

    // The label starts with a count of zero, which _listPorts replaces once the form is built. The
    // refresh button and the state block are passed in, so they have to be created first.
    _input = new PortLineFields(portCountLabel(0), _refresh, state, section);
    _input->setObjectName(QStringLiteral("inputFields"));
    // Choosing or clearing the input port changes whether there is something to test, so the
    // header is updated each time.
    connect(_input->port(), &LabelledDropdown::valueChanged, this, &SerialPortConfig::_updateHeaderButtons);

    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionTitle(QStringLiteral("Port d'entree (Balance)"), section));
    layout->addWidget(_input);
    return section;
}

QWidget *SerialPortConfig::_buildOutputTypeSection()
{
    auto *section = new QWidget(this);
    auto *typeLabel = new AppLabel(QStringLiteral("Type de sortie"), section);
    typeLabel->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _screen = new OutputTypeChoice(screenType, QStringLiteral("Ecran"), QStringLiteral("Fenetre secondaire"),
                                   QStringLiteral("desktop_windows"), section);
    _repeater = new OutputTypeChoice(repeaterType, QStringLiteral("Repetiteur"), QStringLiteral("Port serie"),
                                     QStringLiteral("settings_input_component"), section);
    // A button group is exclusive by default, so checking one choice unchecks the other.
    auto *group = new QButtonGroup(section);
    group->addButton(_screen);
    group->addButton(_repeater);
    for (OutputTypeChoice *choice : {_screen, _repeater}) {
        // Listens to clicked, not toggled, because the setChecked calls in _chooseOutputType do
        // not emit clicked and so cannot call back into it. The pointer is captured by value,
        // since the loop variable changes on the next turn.
        connect(choice, &QPushButton::clicked, this, [this, choice] { _chooseOutputType(choice->value()); });
    }
    auto *choices = new QHBoxLayout;
    choices->setSpacing(16);
    choices->addWidget(_screen, 1);
    choices->addWidget(_repeater, 1);

    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionTitle(QStringLiteral("Affichage client"), section));
    layout->addWidget(typeLabel);
    layout->addLayout(choices);
    // Runs before _outputSection exists, which is why _chooseOutputType tests that pointer.
    // _buildOutputSection then hides the section itself, to agree with this default.
    _chooseOutputType(screenType);
    return section;
}

QWidget *SerialPortConfig::_buildOutputSection()
{
    _outputSection = new QWidget(this);
    _outputSection->setObjectName(QStringLiteral("outputSection"));
    // The output side passes neither a refresh button nor a state block: _listPorts serves both
    // sides, and the on/off switch sits with the input.
    _output = new PortLineFields(QStringLiteral("Port de sortie"), nullptr, nullptr, _outputSection);
    _output->setObjectName(QStringLiteral("outputFields"));
    auto *layout = new QVBoxLayout(_outputSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_output);
    _outputSection->hide();
    return _outputSection;
}

QWidget *SerialPortConfig::_buildActions()
{
    _actions = new QWidget(this);
    auto *cancel = new AppCancelButton(QStringLiteral("Annuler"), [this] { _cancel(); }, _actions);
    cancel->setObjectName(QStringLiteral("cancelSettingsButton"));
    // Kept as a member because both save handlers disable it while a save is running.
    _validate = new AppValidationButton([this] { _save(); }, true, QStringLiteral("Valider"), _actions);
    _validate->setObjectName(QStringLiteral("validateSettingsButton"));
    auto *layout = new QHBoxLayout(_actions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(cancel);
    layout->addWidget(_validate);
    return _actions;
}

// Capture rule of the station
QWidget *SerialPortConfig::_buildCaptureRuleSection()
{
    auto *section = new QWidget(this);
    _captureFields = new CaptureRuleFields(section);
    _captureFields->setObjectName(QStringLiteral("captureRuleFields"));
    // Shows load failures of the capture rule only; a failed save is reported through a notice
    // instead.
    _captureError = new AppLabel(section);
    _captureError->setObjectName(QStringLiteral("captureSettingsErrorText"));
    _captureError->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::errorRed)));
    _captureError->setWordWrap(true);
    _captureError->hide();
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sectionTitle(QStringLiteral("Capture du poids"), section));
    layout->addWidget(_captureError);
    layout->addWidget(_captureFields);
    return section;
}

// A failed load shows its message above the fields and leaves their values alone; the next state
// without a failure hides the message again.
void SerialPortConfig::_showCaptureSettings(const GetCaptureSettingsState &state)
{
    const auto *failed = std::get_if<GetCaptureSettingsFailure>(&state);
    _captureError->setText(failed ? QStringLiteral("Erreur: ") + failed->failure.message() : QString());
    _captureError->setVisible(failed != nullptr);
    // Fills the fields only when the loaded rule differs from the held one, so reloading an
    // unchanged rule does not overwrite what is being typed. The first load finds _heldCapture
    // empty and therefore fills them.
    if (const auto *loaded = std::get_if<GetCaptureSettingsSuccess>(&state); loaded && loaded->settings != _heldCapture) {
        _heldCapture = loaded->settings;
        _captureFields->setValues(*_heldCapture);
    }
}

// First step of a save. Success starts the second step, while a failure ends the chain: the port
// settings are not saved and the form stays in edit mode.
void SerialPortConfig::_showCaptureSave(const UpdateCaptureSettingsState &state)
{
    _saving->setVisible(_isSaving());
    _validate->setEnabled(!_isSaving());
    if (std::holds_alternative<UpdateCaptureSettingsSuccess>(state)) {
        // The applier is told as soon as the rule is saved, without waiting for the port settings,
        // so the rule is applied even if the second step fails.
        if (_services.captureApplier) {
            _services.captureApplier->applyCaptureSettings(_pendingCapture);
        }
        // Reloads the rule so that _heldCapture, which _cancel restores, follows what was saved.
        _services.getCapture->call();
        // Sends the copy taken by _save and does not read the form again: the fields stay enabled
        // during a save and may have changed since.
        _services.updateSettings->call(_pendingSettings);
    } else if (const auto *failed = std::get_if<UpdateCaptureSettingsFailed>(&state)) {
        AppNotice::showError(this, QStringLiteral("Erreur: ") + failed->failure.message());
    }
}

// Covers both steps, since the two holders run one after the other. It guards _save and _cancel as
// well as driving the indicator and the button.
bool SerialPortConfig::_isSaving() const
{
    return _services.updateSettings->is<UpdateSerialPortSettingsLoading>() || _services.updateCapture->is<UpdateCaptureSettingsLoading>();
}

// Each state maps to a widget that stands in for the form, or to null when the form itself should
// show. Loading and failure give a widget; initial and success give null.
void SerialPortConfig::_showSettings(const GetSerialPortSettingsState &state)
{
    _stateSlot->swap(std::visit(Overloaded{[](const GetSerialPortSettingsInitial &) -> QWidget * { return nullptr; },
                                           [](const GetSerialPortSettingsLoading &) -> QWidget * {
                                               return new LoadingWidget(QColor(AppTheme::primaryColor));
                                           },
                                           [this](const GetSerialPortSettingsSuccess &loaded) -> QWidget * {
                                               // Equal settings leave the fields as they are, so a
                                               // reload that brings nothing new keeps unsaved
                                               // input.
                                               if (loaded.settings != _held) {
                                                   _held = loaded.settings;
                                                   _fill(_held);
                                               }
                                               return nullptr;
                                           },
                                           [](const GetSerialPortSettingsFailure &failed) -> QWidget * {
                                               auto *error = new AppLabel(QStringLiteral("Erreur: ") + failed.failure.message());
                                               error->setObjectName(QStringLiteral("settingsErrorText"));
                                               error->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::errorRed)));
                                               error->setAlignment(Qt::AlignCenter);
                                               error->setWordWrap(true);
                                               return error;
                                           }},
                                state));
    // The form is hidden, not rebuilt, so its fields keep their contents while a reload is under
    // way.
    _form->setVisible(_stateSlot->current() == nullptr);
}

// Second step of a save, reached after the capture rule has been stored. On failure the form stays
// in edit mode, so the values can be corrected and submitted again.
void SerialPortConfig::_showSave(const UpdateSerialPortSettingsState &state)
{
    const bool saving = _isSaving();
    _saving->setVisible(saving);
    _validate->setEnabled(!saving);
    std::visit(Overloaded{[](const UpdateSerialPortSettingsInitial &) {}, [](const UpdateSerialPortSettingsLoading &) {},
                          [this](const UpdateSerialPortSettingsSuccess &) {
                              AppNotice::showSuccess(this, QStringLiteral("Configuration sauvegardee"));
                              _applyLine->show();
                              // The reload brings _held up to date. _cancel restores from it,
                              // _formSettings takes the id from it and _checkPortNames compares
                              // names with it.
                              _services.getSettings->call();
                              _setEditing(false);
                          },
                          [this](const UpdateSerialPortSettingsFailed &failed) {
                              AppNotice::showError(this, QStringLiteral("Erreur: ") + failed.failure.message());
                          }},
               state);
}

// Runs at construction and on each click of the refresh button. The list is also kept for
// _checkPortNames, so a port plugged in afterwards does not count as detected until the next
// refresh.
void SerialPortConfig::_listPorts()
{
    _detectedPorts = _services.ports->getAvailablePorts();
    _input->port()->setLabel(portCountLabel(_detectedPorts.size()));
    _input->setDetectedPorts(_detectedPorts);
    _output->setDetectedPorts(_detectedPorts);
}

// Without stored settings the form shows the defaults of a new entity. The output fields are
// filled in screen mode too, because their values are saved even while hidden.
void SerialPortConfig::_fill(const std::optional<SerialPortSettingsEntity> &settings)
{
    const SerialPortSettingsEntity shown = settings.value_or(SerialPortSettingsEntity{});
    _input->setValues(inputOf(shown));
    _active->setChecked(shown.isActive);
    _chooseOutputType(shown.outputType);
    _output->setValues(outputOf(shown));
}

// Switches the whole form between reading and editing. It does not touch the values, so a caller
// that wants to drop changes has to restore them first, as _cancel does.
void SerialPortConfig::_setEditing(bool editing)
{
    _editing = editing;
    // The element type is spelled out because the pointers have different widget types, from which
    // no common list type could be deduced.
    for (QWidget *control : std::initializer_list<QWidget *>{_input, _active, _screen, _repeater, _output, _captureFields}) {
        control->setEnabled(editing);
    }
    _refresh->setVisible(editing);
    _actions->setVisible(editing);
    // Errors belong to values that have just been saved or abandoned, so they must not linger in
    // the read-only form.
    if (!editing) {
        _input->port()->setErrorText({});
        _output->port()->setErrorText({});
        _captureFields->clearErrors();
    }
    _updateHeaderButtons();
}

void SerialPortConfig::_chooseOutputType(const QString &outputType)
{
    // _formSettings and _checkPortNames read this member, not the buttons, so it has to be set
    // along with them.
    _outputType = outputType;
    // The checked button of an exclusive group ignores setChecked(false). On a switch to the
    // repeater it is therefore the next line, checking the other button, that unchecks this one.
    _screen->setChecked(outputType == screenType);
    _repeater->setChecked(outputType == repeaterType);
    // Hidden in screen mode, the output's values stay in the form and are saved with it.
    if (_outputSection) {
        _outputSection->setVisible(outputType == repeaterType);
    }
}

void SerialPortConfig::_updateHeaderButtons()
{
    // Testing needs a port name but not edit mode, and while editing it uses the values currently
    // in the form.
    _test->setVisible(_input->port()->text().has_value());
    _edit->setVisible(!_editing);
}

// A name is refused only when it was typed: the stored one stays acceptable as it is.
bool SerialPortConfig::_checkPortNames()
{
    // Sets or clears the field's error as well as returning the verdict, and accepts an empty
    // field. For example, a stored "ttyS9" that is no longer detected passes while unchanged, but
    // typing an undetected "ttyS8", which is no absolute path, gives "Port invalide".
    const auto check = [this](LabelledDropdown *port, const QString &stored) {
        const std::optional<QString> name = port->text();
        const bool acceptable = !name || *name == stored || PortNameRule::isAcceptable(*name, _detectedPorts);
        port->setErrorText(acceptable ? QString() : QStringLiteral("Port invalide"));
        return acceptable;
    };
    const SerialPortSettingsEntity stored = _held.value_or(SerialPortSettingsEntity{});
    // Both verdicts are computed before they are combined, so that one press of the button marks
    // both fields if both are wrong.
    const bool inputAcceptable = check(_input->port(), stored.portName);
    // In screen mode the output field is hidden, so its name is not checked: an error there would
    // block the save without being visible.
    const bool outputAcceptable = _outputType != repeaterType || check(_output->port(), stored.outputPortName);
    return inputAcceptable && outputAcceptable;
}

// Builds a complete entity from the form: an empty port becomes an empty name, and any other empty
// field takes the entity's default.
SerialPortSettingsEntity SerialPortConfig::_formSettings() const
{
    const SerialPortSettingsEntity defaults;
    const PortLineFields::Values input = _input->values();
    const PortLineFields::Values output = _output->values();
    SerialPortSettingsEntity settings;
    // The id is not on the form and is carried over from the loaded settings; it stays nullopt
    // when none are held.
    settings.id = _held ? _held->id : std::nullopt;
    settings.portName = input.portName.value_or(QString());
    settings.baudRate = input.baudRate.value_or(defaults.baudRate);
    settings.dataBits = input.dataBits.value_or(defaults.dataBits);
    settings.parity = input.parity.value_or(defaults.parity);
    settings.stopBits = input.stopBits.value_or(defaults.stopBits);
    settings.isActive = _active->isChecked();
    settings.outputType = _outputType;
    settings.outputPortName = output.portName.value_or(QString());
    settings.outputBaudRate = output.baudRate.value_or(defaults.outputBaudRate);
    settings.outputDataBits = output.dataBits.value_or(defaults.outputDataBits);
    settings.outputParity = output.parity.value_or(defaults.outputParity);
    settings.outputStopBits = output.stopBits.value_or(defaults.outputStopBits);
    return settings;
}

// Validates the form, then starts the two-step save with the capture rule; _showCaptureSave
// continues with the port settings. Nothing is sent unless both parts are valid.
void SerialPortConfig::_save()
{
    if (_isSaving()) {
        return;
    }
    const bool portsAcceptable = _checkPortNames();
    // Read before the port verdict is tested, so the capture fields are evaluated even when a port
    // name has been refused.
    const std::optional<CaptureSettingsEntity> capture = _captureFields->values();
    if (!portsAcceptable || !capture) {
        return;
    }
    // Both copies are taken at the same moment, so the two steps save one consistent view of the
    // form.
    _pendingSettings = _formSettings();
    _pendingCapture = *capture;
    _services.updateCapture->call(_pendingCapture);
}

void SerialPortConfig::_cancel()
{
    // A running save would still complete after the fields had been put back, leaving the form and
    // the stored settings at odds.
    if (_isSaving()) {
        return;
    }
    _fill(_held);
    // Falls back to a default rule when none has been loaded, as _fill does for the port settings.
    _captureFields->setValues(_heldCapture.value_or(CaptureSettingsEntity{}));
    _setEditing(false);
}

// The test reads the input side only; the output stays at its defaults.
void SerialPortConfig::_openTest()
{
    // Takes the values from the form, not from _held, so a line can be tried before it is saved.
    const SerialPortSettingsEntity form = _formSettings();
    SerialPortSettingsEntity settings;
    settings.id = form.id;
    settings.portName = form.portName;
    settings.baudRate = form.baudRate;
    settings.dataBits = form.dataBits;
    settings.parity = form.parity;
    settings.stopBits = form.stopBits;
    settings.isActive = form.isActive;
    // Each dialog receives its own state holder, so no state is left over from an earlier test.
    // The dialog deletes itself on closing, and open() returns without waiting for it.
    auto *dialog = new SerialPortTestDialog(settings, _services.newTest(), this);
    dialog->open();
}

QCoro::Task<> SerialPortConfig::_applyNow()
{
    // The tab may be destroyed while the applier works; the QPointer becomes null in that case.
    QPointer<SerialPortConfig> self(this);
    // This local copy keeps the applier alive across the co_await, even if the tab and its
    // _services are gone by then.
    const std::shared_ptr<IScaleSettingsApplier> applier = _services.scaleApplier;
    _applyLine->setApplying(true);
    co_await applier->applySavedSettings();
    // From here on members may be used only if the widget still exists, so this test has to stay
    // directly after the co_await.
    if (!self) {
        co_return;
    }
    _applyLine->setApplying(false);
    _applyLine->hide();
    AppNotice::showSuccess(this, QStringLiteral("Reglages de la balance appliques"));
}
