/* errno: the library's error numbers.  Each thread has its own errno and
   _doserrno.  The numbers are the library's own, not those of other
   systems; names are given here where a condition is the one a portable
   program knows by that name. */
#ifndef _VRX_ERRNO_H
#define _VRX_ERRNO_H
#ifdef __cplusplus
extern "C" {
#endif

int *_errno(void);
unsigned long *__doserrno(void);
#define errno (*_errno())
#define _doserrno (*__doserrno())

#define EDOM 1      /* argument outside the function's domain */
#define ERANGE 2    /* result out of range */
#define EBUSY 9     /* the file is in use */
#define ENOMEM 13   /* not enough memory */
#define EEXIST 16   /* the file already exists */
#define ENOENT 23   /* no such file or path */
#define EACCES 24   /* access denied */
#define EMFILE 25   /* too many open files */
#define ECHILD 34   /* no child process to wait for */
#define EINVAL 36   /* invalid argument */
#define ENOEXEC 37  /* the program file is not a runnable program */
#define EAGAIN 38   /* no process slot is available */
#define EBADF 43    /* the handle is not open */
#define EXDEV 44    /* rename across drives */
#define ENOSPC 45   /* no space left on the device */
#define EILSEQ 52   /* invalid multibyte sequence */
/* An operating system error: the system's return code is in _doserrno. */
#define EOS2ERR 60

#ifdef __cplusplus
}
#endif
#endif
