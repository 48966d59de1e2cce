#pragma once

// Every local date-time read from the database goes through the C library's local-time
// conversion. With TZ unset, glibc checks /etc/localtime with a system call at each conversion,
// which made reading a long weighing history several times slower than SQLite itself. Naming the
// system zone file in TZ once, at start, keeps the same zone and rules (summer time included)
// without the repeated checks; a change of the machine's zone is then seen at the next start.
class LocalTimeZone {
public:
    // Sets TZ to the system zone file when TZ is unset and the file exists; a TZ already set
    // is left as it is. Call before any thread starts.
    static void pinSystemZone();
};
