/*
 * Runs the scale's start-up as one coroutine, used both at log-in and when saved settings are
 * applied again. It reads the port settings, records the output mode, tells the watchers, loads
 * the capture rule, starts the weight cubit and lastly deals with the client window. The steps
 * share a session record whose owner pointer goes null when the session object is destroyed, and
 * they test it between the main waits.
 */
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
    // A new session: what an earlier one's steps decide no longer counts.
    _session = std::make_shared<Session>(Session{session, false, _offerWatchers});
    // The new record starts with screenMode false, so no window is offered until the settings are
    // read, but it shares the watcher list, so those registered before the log-in are still told.
    return _start(_weightCubit, _session, false);
}

QCoro::Task<> ScaleLoginHook::applySavedSettings()
{
    // Reuses the current record; without a live session its owner is null and _start returns
    // before reading anything.
    return _start(_weightCubit, _session, true);
}

bool ScaleLoginHook::offersClientWindow() const
{
    return _session->owner && _session->screenMode;
}

QCoro::Task<bool> ScaleLoginHook::reopenClientWindow()
{
    if (!offersClientWindow()) {
        return []() -> QCoro::Task<bool> { co_return false; }();
    }
    return _openClientWindow(_session);
}

void ScaleLoginHook::watchClientWindowOffer(QObject *context, std::function<void()> decided)
{
    // Watchers whose context has been destroyed are dropped at each registration, so the list does
    // not keep growing as pages come and go.
    std::erase_if(*_offerWatchers, [](const OfferWatcher &watcher) { return !watcher.context; });
    _offerWatchers->push_back({context, std::move(decided)});
}

void ScaleLoginHook::_tellOffer(OfferWatchers &watchers)
{
    // A watcher may add another while it is told.
    const OfferWatchers told = watchers;
    for (const OfferWatcher &watcher : told) {
        // One watcher's call may destroy the context of a later one, so it is tested just before
        // each call.
        if (watcher.context) {
            watcher.decided();
        }
    }
}

// Only services of the process and the session's record are used past the first wait, never
// this hook.
QCoro::Task<> ScaleLoginHook::_start(std::shared_ptr<WeightCubit> weightCubit, std::shared_ptr<Session> session, bool again)
{
    if (!session->owner) {
        co_return;
    }
    const auto getSettings = sl.get<GetSerialPortSettingsUseCase>();
    const auto settingsResult = co_await getSettings->call();
    if (!session->owner) {
        co_return;
    }
    const auto settings = settingsResult.fold([](const Failure &) { return std::optional<SerialPortSettingsEntity>(); },
                                              [](const std::optional<SerialPortSettingsEntity> &value) { return value; });
    if (settingsResult.isFailure()) {
        // Settings that cannot be read leave what runs as it is.
        co_return;
    }
    session->screenMode = settings && settings->isActive && settings->isScreenMode();
    _tellOffer(*session->watchers);
    if (!settings || !settings->isActive) {
        if (again) {
            const auto reader = sl.get<WeightStreamService>();
            co_await reader->stop();
            const auto clientWindow = sl.get<IClientWindow>();
            co_await clientWindow->closeWindow();
        }
        co_return;
    }
    // A capture rule that cannot be read leaves the one in force (the default at the first log-in).
    const auto getCaptureSettings = sl.get<GetCaptureSettingsUseCase>();
    const auto captureResult = co_await getCaptureSettings->call();
    if (!session->owner) {
        co_return;
    }
    // Applied before listening starts, so the first reading is already judged by it.
    captureResult.fold([](const Failure &) {}, [&weightCubit](const CaptureSettingsEntity &capture) { weightCubit->applyCaptureSettings(capture); });
    // The reader's attempts to reach a lost scale end with the session.
    if (!again) {
        // Connected at log-in only: a repeat within the session would add a second connection to
        // the same owner. The cubit is also the context, so the raw pointer is not used after it
        // is gone.
        QObject::connect(session->owner.data(), &QObject::destroyed, weightCubit.get(), [cubit = weightCubit.get()] { cubit->stopReconnecting(); });
    }
    co_await weightCubit->startListening(*settings);
    // The session may have ended during the start, after its destroyed signal had already stopped
    // the attempts, so the stop is repeated.
    if (!session->owner) {
        weightCubit->stopReconnecting();
        co_return;
    }
    if (!settings->isScreenMode()) {
        if (again) {
            const auto clientWindow = sl.get<IClientWindow>();
            co_await clientWindow->closeWindow();
        }
        co_return;
    }
    co_await _openClientWindow(session);
}

// The window carries the company's name, read anew each time.
QCoro::Task<bool> ScaleLoginHook::_openClientWindow(std::shared_ptr<Session> session)
{
    const auto getCompany = sl.get<GetCompanySettingsUseCase>();
    const auto companyResult = co_await getCompany->call();
    if (!session->owner) {
        co_return false;
    }
    // A failed read and a missing company both give no name, and the window is opened all the
    // same.
    const auto companyName = companyResult.fold([](const Failure &) { return std::optional<QString>(); },
                                                [](const std::optional<CompanySettingsEntity> &company) {
                                                    return company ? std::optional<QString>(company->name) : std::nullopt;
                                                });
    const auto clientWindow = sl.get<IClientWindow>();
    co_return co_await clientWindow->openWindow(companyName);
}

// MainScreen calls this when the application quits and again from its destructor, so it may run
// twice. The window's closing is not awaited.
void ScaleLoginHook::onCleanup()
{
    if (sl.isRegistered<IClientWindow>()) {
        sl.get<IClientWindow>()->closeWindow();
    }
    if (sl.isRegistered<WeightStreamService>()) {
        sl.get<WeightStreamService>()->dispose();
    }
}
