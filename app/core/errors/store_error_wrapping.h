#pragma once

// How a local store reports its errors: a LocalStorageException (the store's own 400 and 404
// errors) passes unchanged; any other error becomes a LocalStorageException carrying that error's
// text and code 500.
#include <QCoro/QCoroTask>

#include <exception>
#include <type_traits>
#include <utility>

[[noreturn]] void rethrowAsLocalStorageException();

// The same for an error caught earlier, for coroutines that leave the catch block before rethrowing.
[[noreturn]] void rethrowAsLocalStorageException(std::exception_ptr error);

// Runs a store operation, given as a coroutine (usually a lambda), and raises whatever it throws as
// said above:
//   return guardStoreCall([this]() -> QCoro::Task<int> { co_return co_await _database->count(); });
template<typename Work>
std::invoke_result_t<Work &> guardStoreCall(Work work)
{
    using Value = typename std::invoke_result_t<Work &>::value_type;
    std::exception_ptr error;
    try {
        auto task = work();
        if constexpr (std::is_void_v<Value>) {
            co_await std::move(task);
            co_return;
        } else {
            co_return co_await std::move(task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    rethrowAsLocalStorageException(error);
}
