#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"
#include "features/company_settings/domain/entities/company_settings_entity.h"

#include <memory>
#include <variant>

class UpdateCompanySettingsUseCase;

struct UpdateCompanySettingsInitial { bool operator==(const UpdateCompanySettingsInitial &) const = default; };
struct UpdateCompanySettingsLoading { bool operator==(const UpdateCompanySettingsLoading &) const = default; };
struct UpdateCompanySettingsSuccess { bool operator==(const UpdateCompanySettingsSuccess &) const = default; };
struct UpdateCompanySettingsFailed {
    Failure failure;
    bool operator==(const UpdateCompanySettingsFailed &) const = default;
};
using UpdateCompanySettingsState = std::variant<UpdateCompanySettingsInitial, UpdateCompanySettingsLoading,
                                                UpdateCompanySettingsSuccess, UpdateCompanySettingsFailed>;

class UpdateCompanySettingsCubit
    : public OperationCubit<UpdateCompanySettingsState, UpdateCompanySettingsLoading, UpdateCompanySettingsFailed> {
    Q_OBJECT
public:
    explicit UpdateCompanySettingsCubit(std::shared_ptr<UpdateCompanySettingsUseCase> useCase);
    QCoro::Task<> call(CompanySettingsEntity settings);

private:
    std::shared_ptr<UpdateCompanySettingsUseCase> _useCase;
};
