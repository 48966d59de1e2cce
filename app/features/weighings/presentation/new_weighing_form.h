#pragma once

#include "features/farmers/domain/usecases/search_farmers_use_case.h"
#include "features/products/presentation/cubits/get_products_cubit.h"
#include "features/weighing_containers/presentation/cubits/get_weighing_containers_cubit.h"
#include "features/weighings/presentation/cubits/create_weighing_cubit.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppLabel;
class AppTextInput;
class AppValidationButton;
class LiveWeightDisplay;
class ProducerSearch;
class QComboBox;
class QPushButton;
class WeightCubit;

// The page on which an operator records the arrival of a load: producer, product, container,
// refraction, transport details and the first weight captured from the scale. "Valider" is
// offered only once a live reading has been captured and while the scale is connected, so no
// weight that was not measured is ever stored. It owns its state holders; the live weight is the
// process's own.
class NewWeighingForm : public QWidget {
    Q_OBJECT
public:
    struct StateHolders {
        std::shared_ptr<GetProductsCubit> getProducts;
        std::shared_ptr<GetWeighingContainersCubit> getContainers;
        std::shared_ptr<CreateWeighingCubit> createWeighing;
        std::shared_ptr<WeightCubit> weight;
        std::shared_ptr<SearchFarmersUseCase> searchFarmers;
    };
    struct Actions {
        std::function<void()> onWeighingCreated;
        std::function<void()> onCancel;
    };

    static inline const QList<double> refractionChoices{0, 1, 2, 3, 5, 10};

    // `userId` is the logged-in user's local profile, stored with the weighing.
    NewWeighingForm(StateHolders holders, std::optional<qint64> userId, Actions actions, QWidget *parent = nullptr);

    std::optional<double> capturedWeight() const
    {
        return _capturedWeight ? std::optional<double>(_capturedWeight->kilograms) : std::nullopt;
    }
    // The weighing journal: what was captured, and whether "Saisie manuelle" is offered (to
    // administrators only).
    const std::optional<CapturedWeight> &captured() const { return _capturedWeight; }
    void setManualWeightAllowed(bool allowed);

    static QString productEntry(const ProductEntity &product);
    static QString containerEntry(const WeighingContainerEntity &container);

private:
    QWidget *_buildFields();
    QWidget *_buildWeightSection();
    QWidget *_card(const QString &title, QWidget *content);
    void _showProducts(const GetProductsState &state);
    void _showContainers(const GetWeighingContainersState &state);
    void _onCreateState(const CreateWeighingState &state);
    void _captureWeight();
    void _resetCapturedWeight();
    void _submitFirstWeighing();
    FirstWeighingInput _gatherInput() const;
    bool _scaleConnected() const;
    void _refreshActions();
    void _enterManualWeight();
    void _useCapturedWeight(CapturedWeight weight);

    StateHolders _holders;
    std::optional<qint64> _userId;
    Actions _actions;
    std::optional<CapturedWeight> _capturedWeight;
    QList<ProductEntity> _products;
    QList<WeighingContainerEntity> _containers;

    ProducerSearch *_producerSearch = nullptr;
    QComboBox *_productChoice = nullptr;
    QComboBox *_containerChoice = nullptr;
    QComboBox *_refractionChoice = nullptr;
    AppTextInput *_transporter = nullptr;
    AppTextInput *_licensePlate = nullptr;
    AppTextInput *_origin = nullptr;
    AppTextInput *_representative = nullptr;
    AppTextInput *_documentReference = nullptr;
    LiveWeightDisplay *_weightDisplay = nullptr;
    QPushButton *_retakeButton = nullptr;
    AppValidationButton *_validateButton = nullptr;
    AppLabel *_validateHint = nullptr;
    QPushButton *_manualWeightButton = nullptr;
    bool _manualWeightAllowed = false;
};
