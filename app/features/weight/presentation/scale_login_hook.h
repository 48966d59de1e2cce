#pragma once

#include "core/session/i_login_hook.h"
#include "features/serial_port_settings/domain/services/i_scale_settings_applier.h"

#include <QPointer>

#include <memory>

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

private:
    // What the start-up of the current session decided, shared with its steps under way.
    struct Session {
        QPointer<QObject> owner;
        bool screenMode = false;
    };

    // What the log-in starts; `again` when a reader and a window of this session may already run.
    static QCoro::Task<> _start(std::shared_ptr<WeightCubit> weightCubit, std::shared_ptr<Session> session, bool again);
    static QCoro::Task<bool> _openClientWindow(std::shared_ptr<Session> session);

    std::shared_ptr<WeightCubit> _weightCubit;
    std::shared_ptr<Session> _session = std::make_shared<Session>();
};
