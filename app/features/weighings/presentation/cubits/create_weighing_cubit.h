#pragma once

#include "core/state/use_case_cubit.h"
#include "features/weighings/domain/usecases/create_weighing_use_case.h"
#include "features/weighings/domain/usecases/generate_weighing_code_use_case.h"

#include <memory>
#include <optional>

struct CreateWeighingSuccess {
    qint64 weighingId = 0;
    QString weighingCode;
    bool operator==(const CreateWeighingSuccess &) const = default;
};

// What the first weighing form gives: the first weight and the choices made around it.
struct FirstWeighingInput {
    std::optional<QString> container;
    std::optional<QString> documentReference;
    std::optional<qint64> farmerId;
    std::optional<QString> licensePlate;
    std::optional<QString> origin;
    // The first weight and how it was taken (scale frame or manual reason), journaled with the row.
    CapturedWeight weight1;
    std::optional<qint64> productId;
    std::optional<double> productPrice;
    std::optional<double> refraction;
    std::optional<QString> representative;
    std::optional<QString> transporter;
    // The logged-in user's local profile, so that a station knows who weighed what.
    std::optional<qint64> userId;

    // The record stored for it: in progress, moving in ("Entree"), weighed at `now`.
    WeighingEntity toEntity(const QString &code, const QDateTime &now) const;
};

// Records a first weighing: takes the next code of the day, then stores the weighing with it.
class CreateWeighingCubit : public OperationStateCubit<CreateWeighingSuccess> {
public:
    CreateWeighingCubit(std::shared_ptr<CreateWeighingUseCase> create, std::shared_ptr<GenerateWeighingCodeUseCase> generateCode);

    QCoro::Task<> createFirstWeighing(FirstWeighingInput input);

private:
    std::shared_ptr<CreateWeighingUseCase> _create;
    std::shared_ptr<GenerateWeighingCodeUseCase> _generateCode;
};

using CreateWeighingInitial = CreateWeighingCubit::Initial;
using CreateWeighingLoading = CreateWeighingCubit::Loading;
using CreateWeighingFailure = CreateWeighingCubit::Failed;
using CreateWeighingState = CreateWeighingCubit::State;
