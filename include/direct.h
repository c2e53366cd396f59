#ifndef _VRX_DIRECT_H
#define _VRX_DIRECT_H
#ifdef __cplusplus
extern "C" {
#endif

/* Directories and drives.  Drives are numbered from 1 for A. */
int _mkdir(const char *__path);
int _rmdir(const char *__path);
int _chdir(const char *__path);
/* A null buffer gets a new one from malloc, of at least __size bytes. */
char *_getcwd(char *__buffer, int __size);
char *_getdcwd(int __drive, char *__buffer, int __size);
int _chdrive(int __drive);
int _getdrive(void);
#define rmdir _rmdir
#define chdir _chdir
#define getcwd _getcwd

#ifdef __cplusplus
}
#endif
#endif
