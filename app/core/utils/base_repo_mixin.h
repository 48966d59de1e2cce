#pragma once

#include "core/errors/local_storage_exception.h"
#include "core/utils/result.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <type_traits>
#include <utility>

namespace detail {
template<typename Task> struct TaskValue;
template<typename V> struct TaskValue<QCoro::Task<V>> {
    using type = std::conditional_t<std::is_void_v<V>, Unit, V>;
};
} // namespace detail

// Shared by the repositories over local stores: runs a store call and turns whatever it raises
// into a failure, after writing the error's text as one diagnostic line on standard output.
class BaseRepoMixin {
public:
    template<typename Operation>
    using ValueOf = typename detail::TaskValue<std::invoke_result_t<Operation>>::type;

    template<typename Operation>
    static QCoro::Task<Result<ValueOf<Operation>>> handler(Operation operation)
    {
        std::exception_ptr error;
        try {
            if constexpr (std::is_same_v<std::invoke_result_t<Operation>, QCoro::Task<void>>) {
                co_await operation();
                co_return Result<Unit>(Unit{});
            } else {
                co_return Result<ValueOf<Operation>>(co_await operation());
            }
        } catch (...) {
            error = std::current_exception();
        }
        co_return failureFor(error);
    }

    // Writes the diagnostic line and maps the error: a LocalStorageException keeps its message
    // and code, anything else becomes "Problème interne" and its text is not kept.
    static Failure failureFor(std::exception_ptr error);

    // The text form of a caught error, as written on the diagnostic line.
    static QString describe(std::exception_ptr error);
};
