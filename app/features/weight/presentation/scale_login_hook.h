#pragma once

#include "core/session/i_login_hook.h"

#include <memory>

class WeightCubit;

// At each log-in, reads the scale settings and, when they are active, applies the capture rule and
// starts the live weight; in screen mode it then opens the client display with the company name.
// A log-out ends the reader's attempts to reach a lost scale. At the end it closes the
// client display and stops the scale reader. Every step runs only while its session lasts.
class ScaleLoginHook : public ILoginHook {
public:
    explicit ScaleLoginHook(std::shared_ptr<WeightCubit> weightCubit);

    QCoro::Task<> onLogIn(QPointer<QObject> session) override;
    void onCleanup() override;

private:
    std::shared_ptr<WeightCubit> _weightCubit;
};
