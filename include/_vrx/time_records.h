/* The records of the time functions: the broken-down time, the two _ftime
   records and the date conventions record.  The public headers time.h and
   sys/timeb.h name them (struct tm, struct timeb, struct __timeb, struct
   dtconv); the library's own code (time/time_records.h) builds its records
   from the same field lists and checks their layouts, under reserved names so
   that its unit tests can include this beside the host C library. */
#ifndef _VRX_TIME_RECORDS_H
#define _VRX_TIME_RECORDS_H

/* Broken-down time: nine 32-bit fields, 36 bytes. */
#define __VRX_TM_FIELDS                                                   \
    int tm_sec;   /* 0-61 */                                              \
    int tm_min;   /* 0-59 */                                              \
    int tm_hour;  /* 0-23 */                                              \
    int tm_mday;  /* 1-31 */                                              \
    int tm_mon;   /* 0-11 */                                              \
    int tm_year;  /* years since 1900 */                                  \
    int tm_wday;  /* 0 Sunday */                                          \
    int tm_yday;  /* 0-365 */                                             \
    int tm_isdst; /* -1 no daylight rule, 0 standard time, 1 the first    \
                     hour of daylight time, 2 daylight time, 3 the hour   \
                     repeated after daylight time ends; 4 on input to     \
                     mktime: decide from the rule */

/* The _ftime record (32-bit calendar time) and the __ftime record
   (calendar time as a double). */
#define __VRX_TIMEB_FIELDS(time_type)                                     \
    time_type time;                                                       \
    unsigned short millitm;  /* milliseconds */                           \
    short timezone;          /* minutes west of UTC */                    \
    short dstflag;           /* the daylight state of the time */

/* The date conventions record of localdtconv: 44 text pointers. */
#define __VRX_DTCONV_FIELDS                                               \
    char *abbreviated_month_names[12];                                    \
    char *month_names[12];                                                \
    char *abbreviated_day_names[7];                                       \
    char *day_names[7];                                                   \
    char *date_time_format;                                               \
    char *date_format;                                                    \
    char *time_format;                                                    \
    char *am_text;                                                        \
    char *pm_text;                                                        \
    char *time_12_hour_format;

#endif
