// The host clock as universal time, for the library's calendar functions,
// and where DosGetDateTime's local time comes from.
//
// The library's TZ has a format of its own, so the host's reading of TZ is
// never used: the calendar functions read the clock as universal time and
// apply their own time zone, and DosGetDateTime asks the library (through
// the source it sets at start-up) for the local date and time of the
// clock's universal time.  Without a source the platform's local time is
// universal time, with a time zone of 0.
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

// Fills *local with the local date and time of `utc_seconds` (hundredths
// aside) and the zone's minutes west of Greenwich; nonzero when it cannot
// (DosGetDateTime then gives universal time).
typedef int (*plat_local_time_source)(int64_t utc_seconds, plat_datetime *local);
// Sets the source of DosGetDateTime's local time; null takes it back.
plat_rc DosPlatSetLocalTimeSource(plat_local_time_source source);

#ifdef __cplusplus
}
#endif

#endif
