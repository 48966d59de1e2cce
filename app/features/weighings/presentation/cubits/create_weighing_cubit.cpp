/*
 * Turns the input of the first weighing form into a stored weighing. The work runs in a free
 * coroutine that awaits a code, builds the entity with that code and the current time, then awaits
 * the storing of the entity together with the captured weight. A failure of either step becomes
 * the result of the whole operation, and success carries the new id and the code. The cubit hands
 * this coroutine to its base class, whose states the form observes.
 */
#include "features/weighings/presentation/cubits/create_weighing_cubit.h"

WeighingEntity FirstWeighingInput::toEntity(const QString &code, const QDateTime &now) const
{
    WeighingEntity weighing;
    weighing.weighingCode = code;
    weighing.weighingDate1 = now;
    // Only the kilograms go into the entity; how the weight was taken travels beside it in the
    // FirstWeighingRecord.
    weighing.weight1 = weight1.kilograms;
    weighing.refraction = refraction;
    weighing.movement = QStringLiteral("Entree");
    weighing.origin = origin;
    weighing.representative = representative;
    weighing.transporter = transporter;
    weighing.container = container;
    weighing.licensePlate = licensePlate;
    weighing.documentReference = documentReference;
    weighing.farmerId = farmerId;
    weighing.userId = userId;
    weighing.productId = productId;
    weighing.productPrice = productPrice;
    weighing.status = WeighingStatus::inProgress;
    weighing.syncStatus = QStringLiteral("pending");
    return weighing;
}

CreateWeighingCubit::CreateWeighingCubit(std::shared_ptr<CreateWeighingUseCase> create,
                                         std::shared_ptr<GenerateWeighingCodeUseCase> generateCode)
    : _create(std::move(create)), _generateCode(std::move(generateCode))
{
}

namespace {

// A failure to get a code stops before anything is written.
QCoro::Task<Result<CreateWeighingSuccess>> storeFirstWeighing(std::shared_ptr<CreateWeighingUseCase> create,
                                                              std::shared_ptr<GenerateWeighingCodeUseCase> generateCode,
                                                              FirstWeighingInput input)
{
    const Result<QString> code = co_await generateCode->call();
    if (code.isFailure()) {
        co_return *code.failure();
    }
    // The time is read after the code has arrived, so weighingDate1 is the moment of saving, not
    // of the capture.
    const WeighingEntity weighing = input.toEntity(code.value(), QDateTime::currentDateTime());
    const FirstWeighingRecord record(weighing, input.weight1);
    const Result<qint64> id = co_await create->call(record);
    if (id.isFailure()) {
        co_return *id.failure();
    }
    co_return CreateWeighingSuccess{id.value(), code.value()};
}

} // namespace

QCoro::Task<> CreateWeighingCubit::createFirstWeighing(FirstWeighingInput input)
{
    // The lambda copies the use cases and the input, and the coroutine takes them by value, so
    // nothing refers to this cubit or the caller's argument while it is suspended.
    return run([create = _create, generateCode = _generateCode, input] { return storeFirstWeighing(create, generateCode, input); },
               [](const CreateWeighingSuccess &success) { return success; });
}
