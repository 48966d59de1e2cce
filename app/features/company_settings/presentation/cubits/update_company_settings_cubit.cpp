/*
 * Runs the save use case through the cubit's run helper and reports success as a state without
 * data.
 */
#include "features/company_settings/presentation/cubits/update_company_settings_cubit.h"

#include "features/company_settings/domain/usecases/update_company_settings_use_case.h"

UpdateCompanySettingsCubit::UpdateCompanySettingsCubit(std::shared_ptr<UpdateCompanySettingsUseCase> useCase)
    : OperationCubit(UpdateCompanySettingsInitial{}), _useCase(std::move(useCase))
{
}

QCoro::Task<> UpdateCompanySettingsCubit::call(CompanySettingsEntity settings)
{
    // The lambda owns copies of the use case pointer and the record, so neither depends on this
    // call's parameters.
    return run([useCase = _useCase, settings] { return useCase->call(settings); },
               [](Unit) { return UpdateCompanySettingsSuccess{}; });
}
