#ifndef _VRX_TIME_H
#define _VRX_TIME_H
#include <stddef.h>
#include <_vrx/time_records.h>
#ifdef __cplusplus
extern "C" {
#endif

typedef long time_t;
typedef long clock_t;

/* clock() counts milliseconds since the program started. */
#define CLOCKS_PER_SEC 1000
#define CLK_TCK CLOCKS_PER_SEC

struct tm {
    __VRX_TM_FIELDS
};

struct dtconv {
    __VRX_DTCONV_FIELDS
};

time_t time(time_t *t);
clock_t clock(void);
time_t mktime(struct tm *tm);
struct tm *localtime(const time_t *t);
struct tm *gmtime(const time_t *t);
char *asctime(const struct tm *tm);
char *ctime(const time_t *t);
double difftime(time_t a, time_t b);

/* The same with calendar time as a double. */
double __time(double *t);
double __mktime(struct tm *tm);
struct tm *__localtime(const double *t);
struct tm *__gmtime(const double *t);
char *__ctime(const double *t);
double __difftime(double a, double b);

/* "MM/DD/YY" and "HH:MM:SS" of the local time, into 9 bytes at buf. */
char *_strdate(char *buf);
char *_strtime(char *buf);

/* The time zone: _tzset reads TZ ("EST5EDT,4,1,0,7200,10,-1,0,7200,3600"). */
void _tzset(void);
extern long _timezone;   /* seconds west of UTC */
extern int _daylight;    /* 1 if the zone has a daylight name */
extern char *_tzname[2]; /* standard and daylight name */

size_t strftime(char *s, size_t max, const char *format, const struct tm *tm);
size_t wcsftime(wchar_t *ws, size_t max, const wchar_t *format, const struct tm *tm);
size_t _wcsftime_xpg(wchar_t *ws, size_t max, const char *format, const struct tm *tm);
char *strptime(const char *text, const char *format, struct tm *tm);
struct dtconv *localdtconv(void);

#ifdef __cplusplus
}
#endif
#endif
