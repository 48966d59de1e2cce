#pragma once

#include <QAtomicInt>
#include <QString>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

// An optional text held by one pointer to a shared, read-only copy of it. A long list of
// weighings repeats the same names, villages and containers from row to row; a QString field
// takes three words in every row even when it shares its characters, this takes one. A text that
// repeats nowhere costs a small block more than a QString would, so codes and plates stay QString.
// Like CompactOptional<QString>, a present text is never null: an empty one stays empty, apart
// from "no text". It reads like std::optional<QString> and converts to and from it.
class SharedText {
public:
    using value_type = QString;

    SharedText() noexcept = default;
    SharedText(std::nullopt_t) noexcept {}
    SharedText(QString text);
    SharedText(const std::optional<QString> &text);
    // `= "Panier"`, as std::optional<QString> allows.
    template<typename U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, QString> && !std::is_same_v<std::remove_cvref_t<U>, SharedText>
                 && !std::is_same_v<std::remove_cvref_t<U>, std::optional<QString>>
                 && !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> && std::constructible_from<QString, U>)
    SharedText(U &&text) : SharedText(QString(std::forward<U>(text)))
    {
    }
    SharedText(const SharedText &other) noexcept : _shared(other._shared)
    {
        if (_shared) {
            _shared->references.ref();
        }
    }
    SharedText(SharedText &&other) noexcept : _shared(std::exchange(other._shared, nullptr)) {}
    SharedText &operator=(SharedText other) noexcept
    {
        std::swap(_shared, other._shared);
        return *this;
    }
    ~SharedText() { release(); }

    operator std::optional<QString>() const { return _shared ? std::optional<QString>(_shared->text) : std::nullopt; }

    bool has_value() const noexcept { return _shared != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    const QString &operator*() const noexcept { return _shared->text; }
    const QString *operator->() const noexcept { return &_shared->text; }
    const QString &value() const;
    template<typename U>
    QString value_or(U &&fallback) const
    {
        return _shared ? _shared->text : QString(std::forward<U>(fallback));
    }
    void reset() noexcept { SharedText().swap(*this); }
    void swap(SharedText &other) noexcept { std::swap(_shared, other._shared); }

    friend bool operator==(const SharedText &left, const SharedText &right)
    {
        return left._shared == right._shared || (left && right && *left == *right);
    }
    friend bool operator==(const SharedText &left, std::nullopt_t) { return !left; }
    friend bool operator==(const SharedText &left, const QString &right) { return left && *left == right; }
    friend bool operator==(const SharedText &left, const std::optional<QString> &right)
    {
        return left.has_value() == right.has_value() && (!left || *left == *right);
    }

private:
    struct Shared {
        QAtomicInt references{1};
        const QString text;
    };

    void release() noexcept
    {
        if (_shared && !_shared->references.deref()) {
            delete _shared;
        }
    }

    Shared *_shared = nullptr;
};
