/*
 * Points TZ at the system zone file, then has the C library load it through tzset().
 */
#include "core/utils/local_time_zone.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

void LocalTimeZone::pinSystemZone()
{
    static const char systemZoneFile[] = "/etc/localtime";
    if (std::getenv("TZ") != nullptr || ::access(systemZoneFile, R_OK) != 0) {
        return;
    }
    ::setenv("TZ", ":/etc/localtime", 0);
    ::tzset();
}
