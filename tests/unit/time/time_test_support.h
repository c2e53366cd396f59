// Test support of the time functions: a fixture that puts the zone back, and
// conversions between the library's broken-down time and the host's.
#ifndef VRX_TESTS_TIME_TEST_SUPPORT_H
#define VRX_TESTS_TIME_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "test_runtime.h"
#include "time/time_functions.h"
#include "time/time_items.h"
#include "time/time_zone.h"

namespace vrx_test {

// Saves the library's zone and its exported variables, and the host's TZ,
// and puts them all back at the end of the test.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_zone_ = vrx::current_time_zone();
        saved_tzset_ = vrx::tzset_time_zone;
        saved_names_[0] = (*vrx::xdata::_tzname)[0];
        saved_names_[1] = (*vrx::xdata::_tzname)[1];
        saved_timezone_ = *vrx::xdata::_timezone;
        saved_daylight_ = *vrx::xdata::_daylight;
        const char *host = std::getenv("TZ");
        had_host_tz_ = host != nullptr;
        if (had_host_tz_) saved_host_tz_ = host;
    }
    void TearDown() override {
        vrx::install_time_zone(saved_zone_);
        vrx::tzset_time_zone = saved_tzset_;
        (*vrx::xdata::_tzname)[0] = saved_names_[0];
        (*vrx::xdata::_tzname)[1] = saved_names_[1];
        *vrx::xdata::_timezone = saved_timezone_;
        *vrx::xdata::_daylight = saved_daylight_;
        vrx::time_items_source = nullptr;
        if (had_host_tz_)
            setenv("TZ", saved_host_tz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The library's zone from its own TZ text, the host's from a POSIX rule
    // meaning the same.
    static void zones(const char *library_tz, const char *host_tz) {
        vrx::tzset_from_text(library_tz);
        setenv("TZ", host_tz, 1);
        tzset();
    }

    RuntimeUp up_;

private:
    vrx::TimeZoneObject *saved_zone_ = nullptr;
    vrx::TimeZoneObject saved_tzset_{};
    char *saved_names_[2] = {};
    long saved_timezone_ = 0;
    int saved_daylight_ = 0;
    bool had_host_tz_ = false;
    std::string saved_host_tz_;
};

// The nine fields the library's record and the host's have in common.
template <class From, class To>
void copy_tm_fields(const From &from, To &to) {
    to.tm_sec = from.tm_sec;
    to.tm_min = from.tm_min;
    to.tm_hour = from.tm_hour;
    to.tm_mday = from.tm_mday;
    to.tm_mon = from.tm_mon;
    to.tm_year = from.tm_year;
    to.tm_wday = from.tm_wday;
    to.tm_yday = from.tm_yday;
    to.tm_isdst = from.tm_isdst;
}

inline std::tm to_host(const vrx::Tm &t) {
    std::tm h{};
    copy_tm_fields(t, h);
    return h;
}

inline vrx::Tm from_host(const std::tm &h) {
    vrx::Tm t{};
    copy_tm_fields(h, t);
    return t;
}

// The fields other than tm_isdst, as text for a readable failure.
inline std::string fields(const vrx::Tm &t) {
    return std::to_string(t.tm_year + 1900) + "-" + std::to_string(t.tm_mon + 1) + "-" + std::to_string(t.tm_mday) +
           " " + std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min) + ":" + std::to_string(t.tm_sec) +
           " wday " + std::to_string(t.tm_wday) + " yday " + std::to_string(t.tm_yday);
}
inline std::string fields(const std::tm &h) { return fields(from_host(h)); }

// A small fixed-seed generator of the tests' random times.
struct TestRandom {
    unsigned long long state;
    explicit TestRandom(unsigned long long seed) : state(seed) {}
    unsigned next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state >> 33);
    }
};

// Seconds of 1970-01-01 to 2037-12-31, one day at a time, each at a random
// second of its day (the first day also at midnight).
template <class Visit>
void every_day_1970_to_2037(Visit visit) {
    TestRandom random(20370101);
    constexpr long kLastDay = 24836;  // 2037-12-31
    visit(0L);
    for (long day = 0; day <= kLastDay; ++day) visit(day * 86400L + static_cast<long>(random.next() % 86400));
}

}  // namespace vrx_test

#endif
