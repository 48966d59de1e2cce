#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"
#include "features/company_settings/domain/entities/company_settings_entity.h"

#include <memory>
#include <optional>
#include <variant>

class GetCompanySettingsUseCase;

struct GetCompanySettingsInitial { bool operator==(const GetCompanySettingsInitial &) const = default; };
struct GetCompanySettingsLoading { bool operator==(const GetCompanySettingsLoading &) const = default; };
struct GetCompanySettingsSuccess {
    std::optional<CompanySettingsEntity> settings;
    bool operator==(const GetCompanySettingsSuccess &) const = default;
};
struct GetCompanySettingsFailure {
    Failure failure;
    bool operator==(const GetCompanySettingsFailure &) const = default;
};
using GetCompanySettingsState = std::variant<GetCompanySettingsInitial, GetCompanySettingsLoading,
                                             GetCompanySettingsSuccess, GetCompanySettingsFailure>;

class GetCompanySettingsCubit
    : public OperationCubit<GetCompanySettingsState, GetCompanySettingsLoading, GetCompanySettingsFailure> {
    Q_OBJECT
public:
    explicit GetCompanySettingsCubit(std::shared_ptr<GetCompanySettingsUseCase> useCase);
    QCoro::Task<> call();

private:
    std::shared_ptr<GetCompanySettingsUseCase> _useCase;
};
