#pragma once

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

// One slot of a change set: absent (the column keeps its stored value or its default) or present
// with a value. For a nullable column T is std::optional<...>, so a present NULL is
// Value<std::optional<QString>>(std::nullopt).
template<typename T>
class Value {
public:
    Value() = default;
    Value(const T &value) : _value(value) {}
    Value(T &&value) : _value(std::move(value)) {}

    // Lets callers write `.phone = QString("0700")` for a nullable column, or a literal for a text.
    template<typename U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Value> && !std::is_same_v<std::remove_cvref_t<U>, T>
                 && std::constructible_from<T, U>)
    Value(U &&value) : _value(T(std::forward<U>(value))) {}

    static Value absent() { return Value(); }

    bool present() const { return _value.has_value(); }
    const T &value() const { return *_value; }

    bool operator==(const Value &other) const = default;

private:
    std::optional<T> _value;
};
