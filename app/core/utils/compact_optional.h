#pragma once

#include "core/utils/compact_absence.h"

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

class SharedText;

// An optional value in the space of the value alone: absence is a value that a present one never
// takes (see CompactAbsence). A million weighings hold eighteen optional fields each, and
// std::optional's flag with its padding made a quarter of such a list. It reads like
// std::optional and converts to and from it, but its content is read-only: assign a whole value.
template<typename T>
class CompactOptional {
    using Absence = CompactAbsence<T>;

public:
    using value_type = T;

    CompactOptional() : _value(Absence::absent()) {}
    CompactOptional(std::nullopt_t) : CompactOptional() {}
    CompactOptional(const T &value) : _value(Absence::present(value)) {}
    CompactOptional(T &&value) : _value(Absence::present(std::move(value))) {}
    CompactOptional(const std::optional<T> &value) : _value(value ? Absence::present(*value) : Absence::absent()) {}
    // `= "Panier"` for a text, as std::optional allows.
    template<typename U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_same_v<std::remove_cvref_t<U>, CompactOptional>
                 && !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>>
                 && !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> && std::constructible_from<T, U>)
    CompactOptional(U &&value) : CompactOptional(T(std::forward<U>(value)))
    {
    }

    operator std::optional<T>() const { return has_value() ? std::optional<T>(_value) : std::nullopt; }

    bool has_value() const { return !Absence::isAbsent(_value); }
    explicit operator bool() const { return has_value(); }
    const T &operator*() const { return _value; }
    const T *operator->() const { return &_value; }
    const T &value() const
    {
        if (!has_value()) {
            throw std::bad_optional_access();
        }
        return _value;
    }
    template<typename U>
    T value_or(U &&fallback) const
    {
        return has_value() ? _value : T(std::forward<U>(fallback));
    }
    void reset() { _value = Absence::absent(); }

    friend bool operator==(const CompactOptional &left, const CompactOptional &right)
    {
        return left.has_value() == right.has_value() && (!left.has_value() || left._value == right._value);
    }
    friend bool operator==(const CompactOptional &left, std::nullopt_t) { return !left.has_value(); }
    friend bool operator==(const CompactOptional &left, const T &right) { return left.has_value() && left._value == right; }
    friend bool operator==(const CompactOptional &left, const std::optional<T> &right)
    {
        return left.has_value() == right.has_value() && (!left.has_value() || left._value == *right);
    }

private:
    T _value;
};

// A record field that may hold no value: std::optional, or CompactOptional or SharedText where
// lists are long.
template<typename Optional>
concept AnyOptional = std::is_same_v<Optional, std::optional<typename Optional::value_type>>
                      || std::is_same_v<Optional, CompactOptional<typename Optional::value_type>>
                      || std::is_same_v<Optional, SharedText>;
