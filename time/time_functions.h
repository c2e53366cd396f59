// The time functions of the library (the exported names of time.h and
// sys/timeb.h) and the helpers they share.
#ifndef VRX_TIME_TIME_FUNCTIONS_H
#define VRX_TIME_TIME_FUNCTIONS_H

#include <cstddef>

#include "time/time_records.h"

namespace vrx {

time_t time(time_t *t);
double __time(double *t);
clock_t clock();
void _ftime(TimeB *tb);
void __ftime(TimeBDouble *tb);
time_t mktime(Tm *tm);
double __mktime(Tm *tm);
Tm *localtime(const time_t *t);
Tm *__localtime(const double *t);
Tm *gmtime(const time_t *t);
Tm *__gmtime(const double *t);
char *asctime(const Tm *tm);
char *ctime(const time_t *t);
char *__ctime(const double *t);
double difftime(time_t a, time_t b);
double __difftime(double a, double b);
char *_strdate(char *buf);
char *_strtime(char *buf);

std::size_t strftime(char *s, std::size_t max, const char *format, const Tm *tm);
std::size_t wcsftime(char16_t *ws, std::size_t max, const char16_t *format, const Tm *tm);
std::size_t _wcsftime_xpg(char16_t *ws, std::size_t max, const char *format, const Tm *tm);
char *strptime(const char *text, const char *format, Tm *tm);
DateConventions *localdtconv();

// The calling thread's broken-down time buffer (36 bytes, allocated on first
// use), or null if it cannot be allocated.
Tm *thread_tm_buffer();

// The current calendar time in whole seconds and its milliseconds.
double current_calendar_time(unsigned *milliseconds);

}  // namespace vrx

#endif
