#ifndef _VRX_SYS_TIMEB_H
#define _VRX_SYS_TIMEB_H
#include <time.h>
#ifdef __cplusplus
extern "C" {
#endif

struct timeb {
    __VRX_TIMEB_FIELDS(time_t)
};
struct __timeb {
    __VRX_TIMEB_FIELDS(double)
};

void _ftime(struct timeb *tb);
void __ftime(struct __timeb *tb);
#define ftime _ftime

#ifdef __cplusplus
}
#endif
#endif
