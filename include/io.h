#ifndef _VRX_IO_H
#define _VRX_IO_H
#ifdef __cplusplus
extern "C" {
#endif

/* Handle-level input and output on the system's file handles.  Open flags
   are in fcntl.h, share modes in share.h, permissions in sys/stat.h. */
int _open(const char *path, int flags, ...);
int _sopen(const char *path, int flags, int share, ...);
int _creat(const char *path, int permission);
int _close(int handle);
int _read(int handle, void *buffer, unsigned int count);
int _write(int handle, const void *buffer, unsigned int count);
long _lseek(int handle, long offset, int origin);
long _tell(int handle);
int __eof(int handle);
int _chsize(int handle, long size);
int _dup(int handle);
int _dup2(int handle, int handle2);
int _setmode(int handle, int mode);
int _isatty(int handle);
long _filelength(int handle);
int _umask(int mask);
/* The handle's flag word: 0x01 device, 0x02 text mode, 0x04 append,
   0x08 Ctrl-Z read from a device, 0x10 trailing Ctrl-Z removed at open,
   0x20 trailing Ctrl-Z dropped by a read. */
int _get_handle_flags(int handle);
#ifdef __cplusplus
/* 1 when the handle is open. */
int _is_fd_open(int handle);
#endif

#define _eof __eof

#ifdef __cplusplus
}
#endif
#endif
