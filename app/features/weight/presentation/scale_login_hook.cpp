#include "features/weight/presentation/scale_login_hook.h"

#include "core/dependencies/service_locator.h"
#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"
#include "features/serial_port_settings/domain/usecases/get_capture_settings_use_case.h"
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/domain/i_client_window.h"
#include "features/weight/presentation/cubit/weight_cubit.h"

ScaleLoginHook::ScaleLoginHook(std::shared_ptr<WeightCubit> weightCubit) : _weightCubit(std::move(weightCubit)) {}

QCoro::Task<> ScaleLoginHook::onLogIn(QPointer<QObject> session)
{
    // Only services of the process are used past the first wait, never this hook's owner.
    const auto weightCubit = _weightCubit;
    const auto settingsResult = co_await sl.get<GetSerialPortSettingsUseCase>()->call();
    if (!session) {
        co_return;
    }
    const auto settings = settingsResult.fold([](const Failure &) { return std::optional<SerialPortSettingsEntity>(); },
                                              [](const std::optional<SerialPortSettingsEntity> &value) { return value; });
    if (!settings || !settings->isActive) {
        co_return;
    }
    // A capture rule that cannot be read leaves the one in force (the default at the first log-in).
    const auto getCaptureSettings = sl.get<GetCaptureSettingsUseCase>();
    const auto captureResult = co_await getCaptureSettings->call();
    if (!session) {
        co_return;
    }
    captureResult.fold([](const Failure &) {}, [&weightCubit](const CaptureSettingsEntity &capture) { weightCubit->applyCaptureSettings(capture); });
    // The reader's attempts to reach a lost scale end with the session.
    QObject::connect(session.data(), &QObject::destroyed, weightCubit.get(), [cubit = weightCubit.get()] { cubit->stopReconnecting(); });
    co_await weightCubit->startListening(*settings);
    if (!session) {
        weightCubit->stopReconnecting();
        co_return;
    }
    if (!settings->isScreenMode()) {
        co_return;
    }
    const auto companyResult = co_await sl.get<GetCompanySettingsUseCase>()->call();
    if (!session) {
        co_return;
    }
    const auto companyName = companyResult.fold([](const Failure &) { return std::optional<QString>(); },
                                                [](const std::optional<CompanySettingsEntity> &company) {
                                                    return company ? std::optional<QString>(company->name) : std::nullopt;
                                                });
    co_await sl.get<IClientWindow>()->openWindow(companyName);
}

void ScaleLoginHook::onCleanup()
{
    if (sl.isRegistered<IClientWindow>()) {
        sl.get<IClientWindow>()->closeWindow();
    }
    if (sl.isRegistered<WeightStreamService>()) {
        sl.get<WeightStreamService>()->dispose();
    }
}
