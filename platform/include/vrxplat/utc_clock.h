// The host clock as universal time, for the library's calendar functions.
//
// DosGetDateTime gives the local time as the host sees it, which depends on
// the host's reading of the TZ variable; the library's TZ has a format of its
// own, so its calendar functions read the clock as universal time instead and
// apply their own time zone.
#ifndef VRXPLAT_UTC_CLOCK_H
#define VRXPLAT_UTC_CLOCK_H

#include <stdint.h>

#include <vrxplat/vrxplat.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct plat_utc_time {
    int64_t seconds;        // since 1970-01-01 00:00:00 UTC
    uint32_t milliseconds;  // 0-999 within the second
} plat_utc_time;

// Fills *now from the host's real-time clock; 87 for a null pointer.
plat_rc DosPlatQueryUtcTime(plat_utc_time *now);

#ifdef __cplusplus
}
#endif

#endif
