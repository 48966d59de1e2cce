#pragma once

#include "core/common/app_notice.h"
#include "core/utils/overloaded.h"

#include <QWidget>

#include <functional>

// Shows each outcome of a create, update or delete holder as a notice on the window of `screen`:
// the success text, then `afterSuccess` (usually a reload), or "Erreur: " and the failure's message.
template<typename WriteCubit>
void showWriteOutcomes(WriteCubit &cubit, QWidget *screen, const QString &successText, std::function<void()> afterSuccess)
{
    cubit.observe(screen, Overloaded{[](const typename WriteCubit::Initial &) {}, [](const typename WriteCubit::Loading &) {},
                                     [screen, successText, afterSuccess](const typename WriteCubit::Success &) {
                                         AppNotice::showSuccess(screen, successText);
                                         afterSuccess();
                                     },
                                     [screen](const typename WriteCubit::Failed &failed) {
                                         AppNotice::showError(screen, QStringLiteral("Erreur: ") + failed.failure.message());
                                     }});
}
