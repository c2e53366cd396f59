// System values (DosQuerySysInfo), the date and time, and DosSleep.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/sysinfo.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <vrxplat/utc_clock.h>

#include "internal.h"

using namespace vrxplat;

namespace {

// The processors online, from the kernel's list ("0-3,8-11"), read here
// rather than through get_nprocs, whose number parsing brings in a part of
// the host's library that start-up has no other use for.  0 when the list
// cannot be read.
uint32_t processors_online() {
    int fd = open("/sys/devices/system/cpu/online", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[256];
    ssize_t n;
    do n = read(fd, text, sizeof text - 1);
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof text - 1)) return 0;
    text[n] = 0;
    uint32_t count = 0;
    const char *p = text;
    for (;;) {
        if (*p < '0' || *p > '9') return 0;
        uint32_t low = 0, high;
        while (*p >= '0' && *p <= '9') low = low * 10 + static_cast<uint32_t>(*p++ - '0');
        high = low;
        if (*p == '-') {
            ++p;
            if (*p < '0' || *p > '9') return 0;
            high = 0;
            while (*p >= '0' && *p <= '9') high = high * 10 + static_cast<uint32_t>(*p++ - '0');
            if (high < low) return 0;
        }
        count += high - low + 1;
        if (*p == ',') {
            ++p;
            continue;
        }
        return *p == '\n' || *p == 0 ? count : 0;
    }
}

}  // namespace

// System values.  The version reads 20.45.0.
PLAT_EXPORT plat_rc DosQuerySysInfo(uint32_t first, uint32_t last, void *buffer, uint32_t size) {
    if (first < 1 || last > PLAT_QSV_MAX || first > last || buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (size < (last - first + 1) * 4) return PLAT_ERROR_BUFFER_OVERFLOW;
    uint32_t *out = static_cast<uint32_t *>(buffer);
    // The memory figures are the only ones that need the kernel's memory
    // report; a query of other values (start-up asks for the version, the
    // clock and the processor count) goes without it.
    struct sysinfo si;
    bool have_si = first <= PLAT_QSV_TOTAVAILMEM && last >= PLAT_QSV_TOTPHYSMEM && sysinfo(&si) == 0;
    auto mem = [&](uint64_t units) -> uint32_t {
        uint64_t b = units * (have_si ? si.mem_unit : 1);
        return b > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(b);
    };
    for (uint32_t v = first; v <= last; ++v) {
        uint32_t x = 0;
        struct timespec ts;
        switch (v) {
        case PLAT_QSV_MAX_PATH_LENGTH: x = kMaxPath; break;
        case 2: x = 16; break;    // text sessions
        case 3: x = 16; break;    // graphical sessions
        case 4: x = 0; break;     // DOS sessions
        case 5: x = 3; break;     // boot drive C:
        case 6: x = 1; break;     // dynamic priority variation on
        case 7: x = 3; break;     // maximum wait, seconds
        case 8: x = 32; break;    // minimum time slice, ms
        case 9: x = 248; break;   // maximum time slice, ms
        case 10: x = PLAT_PAGE_SIZE; break;
        case PLAT_QSV_VERSION_MAJOR: x = 20; break;
        case PLAT_QSV_VERSION_MINOR: x = 45; break;
        case PLAT_QSV_VERSION_REVISION: x = 0; break;
        case PLAT_QSV_MS_COUNT:
            clock_gettime(CLOCK_MONOTONIC, &ts);
            x = static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000);
            break;
        case PLAT_QSV_TIME_LOW:
        case PLAT_QSV_TIME_HIGH: {
            clock_gettime(CLOCK_REALTIME, &ts);
            uint64_t s = static_cast<uint64_t>(static_cast<int64_t>(ts.tv_sec));
            x = v == PLAT_QSV_TIME_LOW ? static_cast<uint32_t>(s) : static_cast<uint32_t>(s >> 32);
            break;
        }
        case PLAT_QSV_TOTPHYSMEM: x = have_si ? mem(si.totalram) : 0; break;
        case PLAT_QSV_TOTRESMEM: x = have_si ? mem(si.totalram - si.freeram) : 0; break;
        case PLAT_QSV_TOTAVAILMEM: x = have_si ? mem(static_cast<uint64_t>(si.freeram) + si.freeswap) : 0; break;
        case PLAT_QSV_MAXPRMEM: x = 0x7FF00000u; break;
        case PLAT_QSV_MAXSHMEM: x = 0x10000000u; break;
        case PLAT_QSV_TIMER_INTERVAL: x = 10; break;  // tenths of a millisecond
        case PLAT_QSV_MAX_COMP_LENGTH: x = kMaxComponent; break;
        case PLAT_QSV_FOREGROUND_FS_SESSION: x = 1; break;
        case PLAT_QSV_FOREGROUND_PROCESS: x = static_cast<uint32_t>(getpid()); break;
        case PLAT_QSV_NUMPROCESSORS: {
            x = processors_online();
            if (x == 0) {
                int n = get_nprocs();
                x = n > 0 ? static_cast<uint32_t>(n) : 1;
            }
            break;
        }
        }
        out[v - first] = x;
    }
    return PLAT_NO_ERROR;
}

namespace {
plat_local_time_source g_local_time_source;
}

PLAT_EXPORT plat_rc DosPlatSetLocalTimeSource(plat_local_time_source source) {
    __atomic_store_n(&g_local_time_source, source, __ATOMIC_RELEASE);
    return PLAT_NO_ERROR;
}

bool vrxplat::local_time_of(int64_t utc_seconds, plat_datetime *local) {
    plat_local_time_source source = __atomic_load_n(&g_local_time_source, __ATOMIC_ACQUIRE);
    if (source != nullptr && source(utc_seconds, local) == 0) return true;
    struct tm tm;
    time_t t = static_cast<time_t>(utc_seconds);
    if (static_cast<int64_t>(t) != utc_seconds || gmtime_r(&t, &tm) == nullptr) return false;
    local->hours = static_cast<uint8_t>(tm.tm_hour);
    local->minutes = static_cast<uint8_t>(tm.tm_min);
    local->seconds = static_cast<uint8_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    local->hundredths = 0;
    local->day = static_cast<uint8_t>(tm.tm_mday);
    local->month = static_cast<uint8_t>(tm.tm_mon + 1);
    local->year = static_cast<uint16_t>(tm.tm_year + 1900);
    local->timezone = 0;
    local->weekday = static_cast<uint8_t>(tm.tm_wday);
    return true;
}

bool vrxplat::utc_of_local(int year, int month, int day, int hour, int minute, int second, int64_t *utc_seconds) {
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads no TZ: the fields' value as if they were universal time.
    time_t as_utc = timegm(&tm);
    if (as_utc == static_cast<time_t>(-1)) return false;
    int64_t wall = static_cast<int64_t>(as_utc);
    // The zone's offset at a first guess, then at the instant it gives: two
    // steps settle it on either side of a daylight change.
    plat_datetime local;
    int64_t guess = wall;
    for (int step = 0; step < 2; ++step) {
        if (!local_time_of(guess, &local)) return false;
        int west = local.timezone == -1 ? 0 : local.timezone;
        guess = wall + static_cast<int64_t>(west) * 60;
    }
    *utc_seconds = guess;
    return true;
}

// Local time as the library's own time zone gives it (utc_clock.h), or
// universal time while the library has set no source; the host's reading
// of TZ plays no part.  The time zone is the minutes to add to local time
// to get UTC (positive west of Greenwich).
PLAT_EXPORT plat_rc DosGetDateTime(plat_datetime *dt) {
    if (dt == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    if (!local_time_of(static_cast<int64_t>(ts.tv_sec), dt)) return PLAT_ERROR_INVALID_PARAMETER;
    dt->hundredths = static_cast<uint8_t>(ts.tv_nsec / 10000000L);
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosSleep(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return PLAT_NO_ERROR;
    }
    struct timespec ts = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    if (nanosleep(&ts, nullptr) != 0 && errno == EINTR) return PLAT_ERROR_INTERRUPT;
    return PLAT_NO_ERROR;
}
