/*
 * Wires the company settings from the bottom up: data source on the database, repository on the
 * data source, use cases, cubits, and finally the settings tab. The data source and the repository
 * are registered under their interfaces, so the layer above depends on those and not on the
 * classes.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "features/company_settings/data/datasources/company_settings_local_data_source.h"
#include "features/company_settings/data/repositories/company_settings_repository.h"
#include "features/company_settings/presentation/company_settings_form.h"
#include "features/parametrages/presentation/parametrages_tab.h"

void wiring::_initCompanySettingsFeature()
{
    registerSingleOn<ICompanySettingsLocalDataSource, CompanySettingsLocalDataSource, AppDatabase>();
    registerSingleOn<ICompanySettingsRepository, CompanySettingsRepository, ICompanySettingsLocalDataSource>();
    registerRepositoryUseCase<GetCompanySettingsUseCase>();
    registerRepositoryUseCase<UpdateCompanySettingsUseCase>();
    registerUseCaseCubit<GetCompanySettingsCubit>();
    registerUseCaseCubit<UpdateCompanySettingsCubit>();
    // The form and its two cubits are obtained when this factory is called, not while the feature
    // is being registered.
    ParametragesTabRegistry::instance().registerView(ParametragesTab::infosEntreprise, [] {
        return new CompanySettingsForm({sl.get<GetCompanySettingsCubit>(), sl.get<UpdateCompanySettingsCubit>()});
    });
}
