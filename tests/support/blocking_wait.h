#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end like QCoro::waitFor, but also when the task throws: QCoro's waitFor
// never returns if the awaited task raises, so the error is carried out here and rethrown.
namespace detail {

template<typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template<typename T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

struct VoidOutcome {
    std::exception_ptr error;
};

inline QCoro::Task<VoidOutcome> captureVoid(QCoro::Task<> task)
{
    VoidOutcome outcome;
    try {
        co_await task;
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace detail

template<typename T>
T blockingWait(QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>) {
        if (std::exception_ptr error = QCoro::waitFor(detail::captureVoid(std::move(task))).error) {
            std::rethrow_exception(error);
        }
    } else {
        detail::Outcome<T> outcome = QCoro::waitFor(detail::capture<T>(std::move(task)));
        if (outcome.error) {
            std::rethrow_exception(outcome.error);
        }
        return std::move(*outcome.value);
    }
}
