#ifndef _VRX_SYS_UTIME_H
#define _VRX_SYS_UTIME_H
#include <sys/types.h>
#include <_vrx/stat_records.h>
#ifdef __cplusplus
extern "C" {
#endif

/* The access and modification times to give a file; a null record gives it
   the current time. */
struct utimbuf {
    __VRX_UTIMBUF_FIELDS(time_t)
};
struct __utimbuf {
    __VRX_UTIMBUF_FIELDS(double)
};

int _utime(const char *__path, struct utimbuf *__times);
int __utime(const char *__path, struct __utimbuf *__times);
#define utime _utime

#ifdef __cplusplus
}
#endif
#endif
