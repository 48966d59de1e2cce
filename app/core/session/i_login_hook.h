#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

// What a feature starts when a user logs in, and stops when the application ends. The main screen
// calls it and knows nothing of what it starts.
class ILoginHook {
public:
    virtual ~ILoginHook() = default;

    // Called at each log-in. `session` lives until that session ends (log-out, or the main screen
    // going away); the start-up stops at its next step once it is gone.
    virtual QCoro::Task<> onLogIn(QPointer<QObject> session) = 0;
    // Called when the application ends or the main screen goes away.
    virtual void onCleanup() = 0;
};
