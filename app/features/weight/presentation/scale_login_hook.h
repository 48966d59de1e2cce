#pragma once

#include "core/session/i_login_hook.h"
#include "features/serial_port_settings/domain/services/i_scale_settings_applier.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class WeightCubit;

// At each log-in, reads the scale settings and, when they are active, applies the capture rule and
// starts the live weight; in screen mode it then opens the client display with the company name.
// A log-out ends the reader's attempts to reach a lost scale. At the end it closes the
// client display and stops the scale reader. Every step runs only while its session lasts.
// An administrator's "Appliquer maintenant" runs the same start-up again within the session, after
// a save of the settings: the reader restarts on the saved port, or stops when the link is now
// inactive, and the producer's window opens or closes as the output type now asks. In screen mode
// the weighing page offers to open the producer's window again once it has been closed.
class ScaleLoginHook : public ILoginHook, public IScaleSettingsApplier {
public:
    explicit ScaleLoginHook(std::shared_ptr<WeightCubit> weightCubit);

    QCoro::Task<> onLogIn(QPointer<QObject> session) override;
    void onCleanup() override;
    QCoro::Task<> applySavedSettings() override;

    // Whether the session's start-up is in screen mode, where the producer's window belongs.
    bool offersClientWindow() const;
    // Opens the producer's window (or brings it forward) in screen mode; true when it is open.
    QCoro::Task<bool> reopenClientWindow();
    // Calls `decided` each time a start-up has read whether the station is in screen mode, for as
    // long as `context` lives: a page built before the log-in's start-up read it learns it then.
    void watchClientWindowOffer(QObject *context, std::function<void()> decided);

private:
    struct OfferWatcher {
        QPointer<QObject> context;
        std::function<void()> decided;
    };
    using OfferWatchers = std::vector<OfferWatcher>;

    // What the start-up of the current session decided, shared with its steps under way.
    struct Session {
        QPointer<QObject> owner;
        bool screenMode = false;
        std::shared_ptr<OfferWatchers> watchers;
    };

    // What the log-in starts; `again` when a reader and a window of this session may already run.
    static QCoro::Task<> _start(std::shared_ptr<WeightCubit> weightCubit, std::shared_ptr<Session> session, bool again);
    static QCoro::Task<bool> _openClientWindow(std::shared_ptr<Session> session);
    static void _tellOffer(OfferWatchers &watchers);

    std::shared_ptr<WeightCubit> _weightCubit;
    std::shared_ptr<OfferWatchers> _offerWatchers = std::make_shared<OfferWatchers>();
    std::shared_ptr<Session> _session = std::make_shared<Session>(Session{{}, false, _offerWatchers});
};
