/* time: calendar time, broken-down time and their conversions. */
#ifndef _VRX_TIME_H
#define _VRX_TIME_H
#include <_vrx/features.h>
#define __VRX_NEED_WCHAR_T
#include <_vrx/size_t.h>
#include <_vrx/null.h>
#include <_vrx/time_records.h>
#ifdef __cplusplus
extern "C" {
#endif

typedef long time_t;
typedef long clock_t;

/* clock() counts milliseconds since the program started. */
#define CLOCKS_PER_SEC ((clock_t)1000)

struct tm {
    __VRX_TM_FIELDS
};

time_t time(time_t *__t);
clock_t clock(void);
time_t mktime(struct tm *__tm);
struct tm *localtime(const time_t *__t);
struct tm *gmtime(const time_t *__t);
char *asctime(const struct tm *__tm);
char *ctime(const time_t *__t);
double difftime(time_t __a, time_t __b);
size_t strftime(char *__s, size_t __max, const char *__format, const struct tm *__tm);
#if __VRX_EXTENSIONS
/* wchar.h's, declared here too outside the strict modes. */
size_t wcsftime(wchar_t *__ws, size_t __max, const wchar_t *__format, const struct tm *__tm);
#endif

/* The same with calendar time as a double. */
double __time(double *__t);
double __mktime(struct tm *__tm);
struct tm *__localtime(const double *__t);
struct tm *__gmtime(const double *__t);
char *__ctime(const double *__t);
double __difftime(double __a, double __b);

/* "MM/DD/YY" and "HH:MM:SS" of the local time, into 9 bytes at buf. */
char *_strdate(char *__buf);
char *_strtime(char *__buf);

/* The time zone: _tzset reads TZ ("EST5EDT,4,1,0,7200,10,-1,0,7200,3600"). */
void _tzset(void);
extern long _timezone;   /* seconds west of UTC */
extern int _daylight;    /* 1 if the zone has a daylight name */
extern char *_tzname[2]; /* standard and daylight name */

size_t _wcsftime_xpg(wchar_t *__ws, size_t __max, const char *__format, const struct tm *__tm);

#if __VRX_POSIX
char *strptime(const char *__text, const char *__format, struct tm *__tm);
#endif

#if __VRX_EXTENSIONS
#define CLK_TCK CLOCKS_PER_SEC

struct dtconv {
    __VRX_DTCONV_FIELDS
};
struct dtconv *localdtconv(void);
#endif

#ifdef __cplusplus
}
#endif
#endif
