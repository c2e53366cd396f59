// The host clock as universal time (vrxplat/utc_clock.h): CLOCK_REALTIME,
// never the host's time zone.
#include <time.h>

#include <vrxplat/utc_clock.h>

#include "internal.h"

PLAT_EXPORT plat_rc DosPlatQueryUtcTime(plat_utc_time *now) {
    if (now == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    now->seconds = static_cast<int64_t>(ts.tv_sec);
    now->milliseconds = static_cast<uint32_t>(ts.tv_nsec / 1000000L);
    return PLAT_NO_ERROR;
}
