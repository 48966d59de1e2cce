#pragma once

#include "core/state/use_case_cubit.h"
#include "core/utils/clock.h"
#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

#include <QList>

#include <memory>
#include <optional>

struct HomeSuccess {
    std::optional<CompanySettingsEntity> companySettings;
    // The first pending weighings, and the number of all of them.
    QList<WeighingEntity> pendingWeighings;
    int pendingCount = 0;
    QList<WeighingEntity> recentWeighings;
    int todayCount = 0;
    double todayNetWeight = 0.0;
    int todayProductCount = 0;

    bool operator==(const HomeSuccess &) const = default;
};

// The home page's data: the company record for the greeting and the day's summary of the
// weighings. Every state is published, even one equal to the current state.
class HomeCubit : public OperationStateCubit<HomeSuccess> {
public:
    HomeCubit(std::shared_ptr<IWeighingRepository> weighingRepository,
              std::shared_ptr<GetCompanySettingsUseCase> getCompanySettings, std::shared_ptr<Clock> clock);

    // A failure to read the company record is ignored (the greeting shows no record); a failure to
    // read the weighings is published as HomeFailure.
    QCoro::Task<> loadHomeData();

private:
    std::shared_ptr<IWeighingRepository> _weighingRepository;
    std::shared_ptr<GetCompanySettingsUseCase> _getCompanySettings;
    std::shared_ptr<Clock> _clock;
};

using HomeInitial = HomeCubit::Initial;
using HomeLoading = HomeCubit::Loading;
using HomeFailure = HomeCubit::Failed;
using HomeState = HomeCubit::State;
