#pragma once

#include "core/errors/failure.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

// The empty value of operations that produce nothing.
struct Unit {
    bool operator==(const Unit &) const = default;
};

// Holds exactly one side: a Failure, or a value. Callers read it through fold(), giving the
// failure handler first and the value handler second; exactly one of them runs. failure() and
// value() read one side directly.
template<typename T>
class Result {
public:
    Result() : _side(Failure{}) {}
    Result(Failure failure) : _side(std::move(failure)) {}
    Result(T value) : _side(std::in_place_index<1>, std::move(value)) {}

    static Result success(T value) { return Result(std::move(value)); }
    static Result failure(Failure failure) { return Result(std::move(failure)); }

    template<typename OnFailure, typename OnValue>
    auto fold(OnFailure &&onFailure, OnValue &&onValue) const
    {
        if (_side.index() == 0) {
            return std::forward<OnFailure>(onFailure)(std::get<0>(_side));
        }
        return std::forward<OnValue>(onValue)(std::get<1>(_side));
    }

    bool isFailure() const { return _side.index() == 0; }

    // The failure side, or nothing when the result holds a value.
    std::optional<Failure> failure() const
    {
        return isFailure() ? std::optional<Failure>(std::get<0>(_side)) : std::nullopt;
    }

    // The value side; asking for it on a failure is a programming error and throws with the
    // failure's text. A temporary result gives its value away, so that it outlives the result.
    const T &value() const &
    {
        requireValue();
        return std::get<1>(_side);
    }
    T value() &&
    {
        requireValue();
        return std::move(std::get<1>(_side));
    }

    bool operator==(const Result &other) const = default;

private:
    void requireValue() const
    {
        if (isFailure()) {
            throw std::logic_error(std::get<0>(_side).toString().toStdString());
        }
    }

    std::variant<Failure, T> _side;
};
