/*
 * Runs the load use case through the cubit's run helper, with a second function that wraps the
 * loaded value in the success state.
 */
#include "features/company_settings/presentation/cubits/get_company_settings_cubit.h"

#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"

GetCompanySettingsCubit::GetCompanySettingsCubit(std::shared_ptr<GetCompanySettingsUseCase> useCase)
    : OperationCubit(GetCompanySettingsInitial{}), _useCase(std::move(useCase))
{
}

QCoro::Task<> GetCompanySettingsCubit::call()
{
    // The first lambda keeps its own shared_ptr to the use case, so it does not reach back into
    // the cubit.
    return run([useCase = _useCase] { return useCase->call(); },
               [](const std::optional<CompanySettingsEntity> &settings) { return GetCompanySettingsSuccess{settings}; });
}
