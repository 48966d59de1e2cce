#pragma once

#include "core/state/cubit.h"
#include "core/utils/result.h"

#include <QCoro/QCoroTask>
#include <QPointer>

// A state holder with one operation: publish Loading, await the use case, then publish the
// success state built from the value, or Failed carrying the failure. Nothing is published once
// the holder is closed or destroyed while the use case runs.
template<typename State, typename Loading, typename Failed>
class OperationCubit : public Cubit<State> {
protected:
    using Cubit<State>::Cubit;

    // `start` returns the use case's task; `toSuccess` turns its value into the success state.
    template<typename Start, typename ToSuccess>
    QCoro::Task<> run(Start start, ToSuccess toSuccess)
    {
        QPointer<CubitBase> alive(this);
        this->emitState(Loading{});
        const auto result = co_await start();
        if (!alive || this->isClosed()) {
            co_return;
        }
        result.fold([this](const Failure &failure) { this->emitState(Failed{failure}); },
                    [this, &toSuccess](const auto &value) { this->emitState(toSuccess(value)); });
    }
};
