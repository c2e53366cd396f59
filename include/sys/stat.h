#ifndef _VRX_SYS_STAT_H
#define _VRX_SYS_STAT_H
#include <sys/types.h>
#include <_vrx/stat_records.h>
#ifdef __cplusplus
extern "C" {
#endif

/* Permissions of _creat, _sopen and _umask. */
#define S_IREAD 0x0100
#define S_IWRITE 0x0080
#define S_IRUSR S_IREAD
#define S_IWUSR S_IWRITE

/* File status: the type and permission bits of st_mode. */
#define S_IFMT 0xF000
#define S_IFDIR 0x4000
#define S_IFREG 0x8000
#define S_IFCHR 0x2000
#define S_IEXEC 0x0040
#define S_IXUSR S_IEXEC
#define S_IRWXU (S_IREAD | S_IWRITE | S_IEXEC)
#define S_ISDIR(__m) (((__m) & S_IFMT) == S_IFDIR)
#define S_ISREG(__m) (((__m) & S_IFMT) == S_IFREG)
#define S_ISCHR(__m) (((__m) & S_IFMT) == S_IFCHR)

/* The status record with 32-bit times, and with the times as doubles. */
struct _stat {
    __VRX_STAT_FIELDS(time_t, st_atime, st_mtime, st_ctime)
};
struct __stat {
    __VRX_STAT_FIELDS(double, st_atime, st_mtime, st_ctime)
};

int _stat(const char *__path, struct _stat *__record);
int _fstat(int __handle, struct _stat *__record);
int __stat(const char *__path, struct __stat *__record);
int __fstat(int __handle, struct __stat *__record);
int _chmod(const char *__path, int __mode);
int _umask(int __mask);
/* struct stat and stat() are the record and the function with 32-bit times. */
#define stat _stat
#define fstat _fstat
#define chmod _chmod
#define umask _umask

#ifdef __cplusplus
}
#endif
#endif
