/*
 * Builds the arrival page and takes a first weighing from capture to saving. The constructor lays
 * out the widgets, observes the state holders and starts loading the products and containers. A
 * weight comes from the scale or from the manual dialog, and both ways meet in
 * _useCapturedWeight(), which fills _capturedWeight. _submitFirstWeighing() then gathers the
 * fields into one input for the create cubit, whose states come back to _onCreateState().
 * _refreshActions() derives the buttons and the hint from the captured weight, the scale, the
 * saving state and the manual permission, so it must run after a change to one of them.
 */
#include "features/weighings/presentation/new_weighing_form.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_text_input.h"
#include "core/common/app_theme.h"
#include "core/common/app_validation_button.h"
#include "core/utils/overloaded.h"
#include "features/weighings/presentation/live_weight_display.h"
#include "features/weighings/presentation/widgets/producer_search.h"
// The weighing journal
#include "features/weighings/presentation/widgets/manual_weight_button.h"
#include "features/weighings/presentation/widgets/manual_weight_dialog.h"
#include "features/weighings/domain/entities/manual_weight_mark.h"
#include "features/weight/presentation/cubit/weight_cubit.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int inputWidth = 220;

// The text as typed; an empty field gives none.
std::optional<QString> typed(const AppTextInput *input)
{
    const QString text = input->text();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Index -1 means that nothing is selected, so the hint shows and the operator has to choose. The
// code that fills a box sets it again afterwards, so that no entry is chosen by default.
QComboBox *choice(const QString &hint, const QString &objectName)
{
    auto *box = new QComboBox;
    box->setObjectName(objectName);
    box->setPlaceholderText(hint);
    box->setCurrentIndex(-1);
    return box;
}

AppTextInput *textInput(const QString &label, const QString &objectName)
{
    auto *input = new AppTextInput(label, true, inputWidth);
    input->setObjectName(objectName);
    return input;
}
// The widgets in a line, without margins of their own.
QWidget *lineOf(QBoxLayout::Direction direction, std::initializer_list<QWidget *> widgets)
{
    auto *line = new QWidget;
    auto *layout = new QBoxLayout(direction, line);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets) {
        // Adding a widget to the layout also makes it a child of the line, which then owns it.
        layout->addWidget(widget);
    }
    return line;
}
} // namespace

// The order matters: the handlers write to the product and container boxes, the buttons and the
// hint, so the widgets are built first. The observers are set before the two loads start, so that
// no result is missed.
NewWeighingForm::NewWeighingForm(StateHolders holders, std::optional<qint64> userId, Actions actions, QWidget *parent)
    : QWidget(parent), _holders(std::move(holders)), _userId(userId), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("NewWeighingForm"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(24);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_buildFields());
    layout->addWidget(scroll, 3);
    layout->addWidget(_buildWeightSection(), 2);

    _holders.getProducts->observe(this, [this](const auto &) { _showProducts(_holders.getProducts->state()); });
    _holders.getContainers->observe(this, [this](const auto &) { _showContainers(_holders.getContainers->state()); });
    _holders.createWeighing->observe(this, [this](const auto &) { _onCreateState(_holders.createWeighing->state()); });
    // Only the buttons and the hint depend on the scale here; the weight display follows the same
    // cubit by itself.
    connect(_holders.weight.get(), &CubitBase::stateChanged, this, &NewWeighingForm::_refreshActions);
    _holders.getProducts->call();
    _holders.getContainers->call();
    _refreshActions();
}

// The price is rounded to a whole number for display only: 1250.5 shows as 1251, and a product
// without a price shows \"-\". _gatherInput() stores the exact price from the product, not this
// text.
QString NewWeighingForm::productEntry(const ProductEntity &product)
{
    const QString price = product.unitPrice ? QString::number(std::round(*product.unitPrice), 'f', 0) : QStringLiteral("-");
    return product.name + QStringLiteral(" - ") + price + QStringLiteral(" FCFA/") + product.unit;
}

// The tare is shown with one decimal: 12.34 gives \"(Tare: 12.3 kg)\".
QString NewWeighingForm::containerEntry(const WeighingContainerEntity &container)
{
    return container.name + QStringLiteral(" (Tare: ") + QString::number(container.tareWeight, 'f', 1) + QStringLiteral(" kg)");
}

QWidget *NewWeighingForm::_card(const QString &title, QWidget *content)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("formCard"));
    // The #formCard selector keeps the border on the frame itself; without it the style would also
    // reach the widgets inside the card.
    card->setStyleSheet(QStringLiteral("#formCard { border: 1px solid #e0e0e0; border-radius: 8px; }"));
    auto *cardLayout = new QVBoxLayout(card);
    auto *heading = new AppLabel(title, card);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    cardLayout->addWidget(heading);
    cardLayout->addWidget(content);
    return card;
}

QWidget *NewWeighingForm::_buildFields()
{
    auto *fields = new QWidget;
    auto *layout = new QVBoxLayout(fields);
    layout->setSpacing(16);

    _producerSearch = new ProducerSearch(_holders.searchFarmers);
    layout->addWidget(_card(QStringLiteral("Client"), _producerSearch));

    _productChoice = choice(QStringLiteral("Selectionner un produit"), QStringLiteral("productChoice"));
    _containerChoice = choice(QStringLiteral("Selectionner un contenant"), QStringLiteral("containerChoice"));
    layout->addWidget(_card(QStringLiteral("Produit"), lineOf(QBoxLayout::TopToBottom, {_productChoice, _containerChoice})));

    _transporter = textInput(QStringLiteral("Transporteur"), QStringLiteral("transporterInput"));
    _licensePlate = textInput(QStringLiteral("Immatriculation"), QStringLiteral("licensePlateInput"));
    layout->addWidget(_card(QStringLiteral("Transport"), lineOf(QBoxLayout::LeftToRight, {_transporter, _licensePlate})));

    _origin = textInput(QStringLiteral("Provenance"), QStringLiteral("originInput"));
    _representative = textInput(QStringLiteral("Representant"), QStringLiteral("representativeInput"));
    _documentReference = textInput(QStringLiteral("Reference document"), QStringLiteral("documentReferenceInput"));
    _refractionChoice = choice(QStringLiteral("Refraction"), QStringLiteral("refractionChoice"));
    for (const double refraction : refractionChoices) {
        // The number is kept as the item's data, so _gatherInput() reads 5 directly instead of
        // parsing \"5.0 %\".
        _refractionChoice->addItem(QString::number(refraction, 'f', 1) + QStringLiteral(" %"), refraction);
    }
    _refractionChoice->setCurrentIndex(-1);
    QWidget *details = lineOf(QBoxLayout::TopToBottom, {lineOf(QBoxLayout::LeftToRight, {_origin, _representative}),
                                                       lineOf(QBoxLayout::LeftToRight, {_documentReference, _refractionChoice})});
    layout->addWidget(_card(QStringLiteral("Informations complementaires"), details));
    layout->addStretch(1);
    return fields;
}

QWidget *NewWeighingForm::_buildWeightSection()
{
    auto *section = new QWidget(this);
    auto *layout = new QVBoxLayout(section);
    auto *title = new AppLabel(QStringLiteral("Capture du poids"), section);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    layout->addWidget(title);

    // The display gets the form's own weight cubit, so the reading shown and the one taken by
    // _captureWeight() have the same source.
    _weightDisplay = new LiveWeightDisplay(_holders.weight.get(), QStringLiteral("1ere Pesee"), section);
    _weightDisplay->setOnCapture([this] { _captureWeight(); });
    _weightDisplay->setShowCaptureButton(true);
    layout->addWidget(_weightDisplay);
    // The weighing journal: "Saisie manuelle" under the capture button, for administrators.
    _manualWeightButton = ManualWeightButton::create(section);
    connect(_manualWeightButton, &QPushButton::clicked, this, &NewWeighingForm::_enterManualWeight);
    // Hidden until setManualWeightAllowed(true) is called; after that _refreshActions() decides
    // when it shows.
    _manualWeightButton->hide();
    layout->addWidget(_manualWeightButton, 0, Qt::AlignHCenter);

    auto *buttons = new QHBoxLayout;
    _retakeButton = new QPushButton(AppIcon::icon(QStringLiteral("refresh"), QColor(AppTheme::primaryColor), 20),
                                    QStringLiteral("Reprendre"), section);
    _retakeButton->setObjectName(QStringLiteral("retakeWeightButton"));
    connect(_retakeButton, &QPushButton::clicked, this, &NewWeighingForm::_resetCapturedWeight);
    // Starts disabled, as there is no captured weight yet; _refreshActions() enables it.
    _validateButton = new AppValidationButton([this] { _submitFirstWeighing(); }, false, QStringLiteral("Valider"), section);
    _validateButton->setObjectName(QStringLiteral("validateWeighingButton"));
    buttons->addWidget(_retakeButton);
    buttons->addWidget(_validateButton, 1);
    layout->addLayout(buttons);

    _validateHint = new AppLabel(section);
    _validateHint->setObjectName(QStringLiteral("validateHint"));
    _validateHint->setStyleSheet(QStringLiteral("color: #ff9800;"));
    layout->addWidget(_validateHint);

    auto *cancel = new QPushButton(AppIcon::icon(QStringLiteral("close"), QColor(AppTheme::disabledText), 18),
                                   QStringLiteral("Annuler la pesee"), section);
    cancel->setObjectName(QStringLiteral("cancelWeighingButton"));
    cancel->setFlat(true);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (_actions.onCancel) {
            _actions.onCancel();
        }
    });
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return section;
}

void NewWeighingForm::_showProducts(const GetProductsState &state)
{
    // A failed load leaves the list empty, without a message.
    if (const auto *success = std::get_if<GetProductsSuccess>(&state)) {
        // The entries are added in the order of _products, because _gatherInput() uses the index
        // in the box as the index in this list. Sorting or filtering one without the other would
        // store the wrong product.
        _products = success->products;
        _productChoice->clear();
        for (const ProductEntity &product : std::as_const(_products)) {
            _productChoice->addItem(productEntry(product));
        }
        _productChoice->setCurrentIndex(-1);
    }
}

void NewWeighingForm::_showContainers(const GetWeighingContainersState &state)
{
    // The same pairing holds here between _containers and the box. States other than success leave
    // the current entries as they are.
    if (const auto *success = std::get_if<GetWeighingContainersSuccess>(&state)) {
        _containers = success->containers;
        _containerChoice->clear();
        for (const WeighingContainerEntity &container : std::as_const(_containers)) {
            _containerChoice->addItem(containerEntry(container));
        }
        _containerChoice->setCurrentIndex(-1);
    }
}

void NewWeighingForm::_onCreateState(const CreateWeighingState &state)
{
    // The visitor names each state the cubit can be in. Success and failure give a notice; the
    // other two change only the buttons, through the call that follows.
    std::visit(Overloaded{[](const CreateWeighingInitial &) {}, [](const CreateWeighingLoading &) {},
                          [this](const CreateWeighingSuccess &success) {
                              AppNotice::showSuccess(this, QStringLiteral("Pesee ") + success.weighingCode +
                                                               QStringLiteral(" enregistree avec succes"));
                              // Queued: the weighing screen may drop this form, and its state holder with it.
                              QMetaObject::invokeMethod(this, [this] {
                                  // The form is the context object of the queued call, so Qt drops
                                  // the call if the form is destroyed before it runs.
                                  if (_actions.onWeighingCreated) {
                                      _actions.onWeighingCreated();
                                  }
                              }, Qt::QueuedConnection);
                          },
                          [this](const CreateWeighingFailure &failed) {
                              AppNotice::showError(this, QStringLiteral("Erreur: ") + failed.failure.message());
                          }},
               state);
    // Runs for each state, so the button switches to \"Enregistrement...\" while saving and can be
    // used again after a failure, with the captured weight still in place.
    _refreshActions();
}

// Takes the reading from the cubit and keeps it with its raw form. When there is no reading, or it
// has no value in kilograms, the form stays as it was.
void NewWeighingForm::_captureWeight()
{
    const std::optional<WeightData> reading = _holders.weight->captureWeight();
    // This has a value only if the reading has one, which is what allows reading->raw to be used
    // below.
    const std::optional<double> kilograms = reading ? reading->kilograms() : std::nullopt;
    if (!kilograms) {
        return;
    }
    _useCapturedWeight(CapturedWeight::fromScale(*kilograms, reading->raw));
}

// Undoes _useCapturedWeight() and returns to the live weight. It serves scale and manual weights
// alike, and the fields the operator has filled in are kept.
void NewWeighingForm::_resetCapturedWeight()
{
    _capturedWeight.reset();
    _weightDisplay->setCapturedWeight(std::nullopt);
    _weightDisplay->setTitle(QStringLiteral("1ere Pesee"));
    _weightDisplay->setShowCaptureButton(true);
    _holders.weight->resumeListening();
    _refreshActions();
}

void NewWeighingForm::_submitFirstWeighing()
{
    // Repeats the conditions that enable the button, so that a call at the wrong moment stores
    // nothing and a second one during saving adds no second weighing. A manual weight passes
    // without a scale; a scale weight needs the connection even after its capture.
    if (!_capturedWeight || !(_capturedWeight->isManual() || _scaleConnected()) || _holders.createWeighing->is<CreateWeighingLoading>()) {
        return;
    }
    // The returned task is not awaited: the outcome arrives through the observer, in
    // _onCreateState().
    _holders.createWeighing->createFirstWeighing(_gatherInput());
}

// Needs a captured weight, which _submitFirstWeighing() has checked; the other values are optional
// and stay unset when the operator left them out.
FirstWeighingInput NewWeighingForm::_gatherInput() const
{
    FirstWeighingInput input;
    input.weight1 = *_capturedWeight;
    input.origin = typed(_origin);
    input.representative = typed(_representative);
    input.transporter = typed(_transporter);
    input.licensePlate = typed(_licensePlate);
    input.documentReference = typed(_documentReference);
    if (const auto &producer = _producerSearch->selectedProducer()) {
        input.farmerId = producer->id;
    }
    // With nothing selected the index is -1, and both the product and its price stay unset. The
    // price is copied into the weighing along with the id.
    if (const int index = _productChoice->currentIndex(); index >= 0 && index < _products.size()) {
        input.productId = _products.at(index).id;
        input.productPrice = _products.at(index).unitPrice;
    }
    if (const int index = _containerChoice->currentIndex(); index >= 0 && index < _containers.size()) {
        // The container is stored by its name, without the tare shown in the list.
        input.container = _containers.at(index).name;
    }
    // The index is tested, not the value, because 0 % is a real choice: it stores 0, while no
    // choice stores nothing.
    if (_refractionChoice->currentIndex() >= 0) {
        input.refraction = _refractionChoice->currentData().toDouble();
    }
    input.userId = _userId;
    return input;
}

bool NewWeighingForm::_scaleConnected() const
{
    // The captured state counts as connected too; otherwise a weight just taken from the scale
    // could not be validated.
    return _holders.weight->is<WeightReceived>() || _holders.weight->is<WeightCaptured>();
}

void NewWeighingForm::_refreshActions()
{
    const bool saving = _holders.createWeighing->is<CreateWeighingLoading>();
    // A manual weight does not come from the scale, so it does not wait for it.
    const bool connected = _scaleConnected() || (_capturedWeight && _capturedWeight->isManual());
    // \"Reprendre\" makes sense only when there is a weight to drop.
    _retakeButton->setVisible(_capturedWeight.has_value());
    _validateButton->setEnabled(_capturedWeight && connected && !saving);
    _validateButton->setText(saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Valider"));
    // The missing weight comes first, as nothing can be validated without it. If the scale is lost
    // after a scale capture, the display hides its own disconnected line, so this hint is what
    // explains the disabled button.
    if (!_capturedWeight) {
        _validateHint->setText(QStringLiteral("Capturez le poids avant de valider"));
    } else if (!connected) {
        _validateHint->setText(QStringLiteral("Balance non connectee"));
    } else {
        _validateHint->clear();
    }
    // Set from the text, so that an empty hint takes no room in the layout.
    _validateHint->setVisible(!_validateHint->text().isEmpty());
    // Offered only before a capture: once a weight is held, it must be dropped with \"Reprendre\"
    // before another is typed.
    _manualWeightButton->setVisible(_manualWeightAllowed && !_capturedWeight && !saving);
}

// The weighing journal

void NewWeighingForm::setManualWeightAllowed(bool allowed)
{
    _manualWeightAllowed = allowed;
    _refreshActions();
}

void NewWeighingForm::_enterManualWeight()
{
    auto *dialog = new ManualWeightDialog(this);
    // The typed weight enters by the same slot as a scale weight, so title, display and buttons
    // are updated in one place.
    connect(dialog, &ManualWeightDialog::weightEntered, this, &NewWeighingForm::_useCapturedWeight);
    // open() returns at once, so the form goes on receiving scale states while the dialog is up; a
    // cancelled dialog leaves the weight unset.
    dialog->open();
}

void NewWeighingForm::_useCapturedWeight(CapturedWeight weight)
{
    // Stored first, because the lines below read the member; the parameter has been moved from and
    // must not be used again.
    _capturedWeight = std::move(weight);
    _weightDisplay->setCapturedWeight(_capturedWeight->kilograms);
    _weightDisplay->setTitle(QStringLiteral("1ere Pesee") + ManualWeightMark::suffix(_capturedWeight->isManual()));
    // With the capture button gone, the weight can be replaced only after _resetCapturedWeight()
    // has shown it again.
    _weightDisplay->setShowCaptureButton(false);
    _refreshActions();
}
