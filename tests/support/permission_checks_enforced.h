#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// Root passes every permission check, so a read-only folder only shows as such to a thread
// without the capabilities that override them. This takes them off the calling thread, and so off
// the threads it starts meanwhile, and gives them back at the end. Nothing to do for an ordinary
// user. Threads that already exist (a thread pool's) keep theirs: let them go first.
class PermissionChecksEnforced {
public:
    PermissionChecksEnforced()
    {
        if (syscall(SYS_capget, &_header, _saved) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {_saved[0], _saved[1]};
        reduced[0].effective &= ~overrides;
        _changed = syscall(SYS_capset, &_header, reduced) == 0;
    }
    ~PermissionChecksEnforced()
    {
        if (_changed) {
            syscall(SYS_capset, &_header, _saved);
        }
    }
    PermissionChecksEnforced(const PermissionChecksEnforced &) = delete;
    PermissionChecksEnforced &operator=(const PermissionChecksEnforced &) = delete;

    // For a child process: the overrides go from its bounding set, so the program it runs as
    // root never gets them.
    static void dropFromChild()
    {
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    }

private:
    static constexpr unsigned overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct _saved[2]{};
    bool _changed = false;
};
