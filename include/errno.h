#ifndef _VRX_ERRNO_H
#define _VRX_ERRNO_H
#ifdef __cplusplus
extern "C" {
#endif

/* Each thread has its own errno and _doserrno. */
int *_errno(void);
unsigned long *__doserrno(void);
#define errno (*_errno())
#define _doserrno (*__doserrno())

#define EDOM 1
#define ERANGE 2
#define EILSEQ 52
/* An operating system error: the system's return code is in _doserrno. */
#define EOS2ERR 60

#ifdef __cplusplus
}
#endif
#endif
