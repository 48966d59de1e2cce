#pragma once

#include <sched.h>

// The cores of a virtual machine do not run at the same speed (here one ran the same loop 1.6
// times slower than the other), and the database worker and this thread may land on different
// ones. For the time of a comparison both sides run on the core this thread is on; the worker,
// started inside it, inherits that.
class OneCoreForThisScope {
public:
    OneCoreForThisScope()
    {
        sched_getaffinity(0, sizeof _before, &_before);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCoreForThisScope() { sched_setaffinity(0, sizeof _before, &_before); }
    OneCoreForThisScope(const OneCoreForThisScope &) = delete;
    OneCoreForThisScope &operator=(const OneCoreForThisScope &) = delete;

private:
    cpu_set_t _before;
};
