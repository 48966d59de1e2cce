/*
 * Runs the journal verifier and publishes its outcome as states, one verification at a time.
 */
#include "features/integrity/presentation/integrity_cubit.h"

IntegrityCubit::IntegrityCubit(std::shared_ptr<IJournalVerifier> verifier) : _verifier(std::move(verifier)) {}

QCoro::Task<> IntegrityCubit::verify()
{
    if (is<IntegrityChecking>()) {
        return []() -> QCoro::Task<> { co_return; }();
    }
    return run([verifier = _verifier] { return verifier->verify(); },
               [](const JournalVerification &verification) { return IntegrityChecked{verification}; });
}

void IntegrityCubit::verifyUnlessCurrent()
{
    // Only a checked state can be current; after a failure, the request always goes on to
    // verify().
    if (is<IntegrityChecked>() && !_verifier->changedSinceLastVerification()) {
        return;
    }
    verify();
}
