#include "features/home/presentation/cubit/home_cubit.h"

#include "features/home/domain/entities/day_summary.h"

#include <QPointer>

HomeCubit::HomeCubit(std::shared_ptr<IWeighingRepository> weighingRepository,
                     std::shared_ptr<GetCompanySettingsUseCase> getCompanySettings, std::shared_ptr<Clock> clock)
    : _weighingRepository(std::move(weighingRepository)), _getCompanySettings(std::move(getCompanySettings)),
      _clock(std::move(clock))
{
}

namespace {

HomeSuccess successFrom(std::optional<CompanySettingsEntity> companySettings, DaySummary summary)
{
    return HomeSuccess{std::move(companySettings), std::move(summary.pendingWeighings), summary.pendingCount,
                       std::move(summary.recentWeighings), summary.todayCount, summary.todayNetWeight,
                       summary.todayProductCount};
}

} // namespace

QCoro::Task<> HomeCubit::loadHomeData()
{
    QPointer<CubitBase> alive(this);
    const auto repository = _weighingRepository;
    const auto getCompanySettings = _getCompanySettings;
    const auto clock = _clock;
    emitState(Loading{}, true);

    const Result<std::optional<CompanySettingsEntity>> settings = co_await getCompanySettings->call();
    const std::optional<CompanySettingsEntity> companySettings = settings.isFailure() ? std::nullopt : settings.value();
    // The summary is drawn from the weighings a summary of the day needs and the number of the
    // pending ones, most of which are not read; it equals the one of every weighing
    // (DaySummaryRules), which the tests check on random histories.
    const QDateTime now = clock->now();
    const QDateTime dayStart = DaySummaryRules::startOfDay(now);
    Result<DaySummaryWeighings> read = co_await repository->getDaySummaryWeighings(dayStart, DaySummaryRules::recentCount);
    if (!alive || isClosed()) {
        co_return;
    }
    if (read.isFailure()) {
        emitState(Failed{*read.failure()}, true);
        co_return;
    }
    DaySummaryWeighings weighings = std::move(read).value();
    DaySummary summary = DaySummaryRules::summarise(std::move(weighings.weighings), now);
    summary.pendingCount = weighings.pendingCount;
    emitState(successFrom(companySettings, std::move(summary)), true);
}
