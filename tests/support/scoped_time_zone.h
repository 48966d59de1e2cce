#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// While it lives, local time is that of `zone` (a tz database name such as "Asia/Kolkata"), for
// the whole process: the C library and Qt's local date-times read TZ at each conversion.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone)
    {
        if (const char *previous = std::getenv("TZ")) {
            _previous = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (_previous) {
            ::setenv("TZ", _previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    std::optional<std::string> _previous;
};
