#pragma once

#include <chrono>

// How long the reader waits before each new attempt to reach a scale it lost or could not open:
// the first delay, doubled at each failed attempt up to the ceiling (2, 4, 8, 10, 10... seconds).
class ReconnectionDelays {
public:
    static constexpr std::chrono::milliseconds defaultFirst{2000};
    static constexpr std::chrono::milliseconds defaultCeiling{10000};

    constexpr ReconnectionDelays(std::chrono::milliseconds first = defaultFirst, std::chrono::milliseconds ceiling = defaultCeiling)
        : _first(first), _ceiling(ceiling)
    {
    }

    // The delay before attempt number `attempt`, counted from 0 since the link was last up.
    constexpr std::chrono::milliseconds delayBefore(int attempt) const
    {
        std::chrono::milliseconds delay = _first;
        for (int i = 0; i < attempt && delay < _ceiling; ++i) {
            delay *= 2;
        }
        return delay < _ceiling ? delay : _ceiling;
    }

private:
    std::chrono::milliseconds _first;
    std::chrono::milliseconds _ceiling;
};
