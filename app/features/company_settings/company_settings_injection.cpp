#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/company_settings/data/datasources/company_settings_local_data_source.h"
#include "features/company_settings/data/repositories/company_settings_repository.h"
#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"
#include "features/company_settings/domain/usecases/update_company_settings_use_case.h"
#include "features/company_settings/presentation/cubits/get_company_settings_cubit.h"
#include "features/company_settings/presentation/cubits/update_company_settings_cubit.h"

void _initCompanySettingsFeature()
{
    sl.registerSingle<ICompanySettingsLocalDataSource>(
        [] { return std::make_shared<CompanySettingsLocalDataSource>(sl.get<AppDatabase>()); });
    sl.registerSingle<ICompanySettingsRepository>(
        [] { return std::make_shared<CompanySettingsRepository>(sl.get<ICompanySettingsLocalDataSource>()); });
    sl.registerSingle<GetCompanySettingsUseCase>(
        [] { return std::make_shared<GetCompanySettingsUseCase>(sl.get<ICompanySettingsRepository>()); });
    sl.registerSingle<UpdateCompanySettingsUseCase>(
        [] { return std::make_shared<UpdateCompanySettingsUseCase>(sl.get<ICompanySettingsRepository>()); });
    sl.registerPerRequest<GetCompanySettingsCubit>(
        [] { return std::make_shared<GetCompanySettingsCubit>(sl.get<GetCompanySettingsUseCase>()); });
    sl.registerPerRequest<UpdateCompanySettingsCubit>(
        [] { return std::make_shared<UpdateCompanySettingsCubit>(sl.get<UpdateCompanySettingsUseCase>()); });
}
