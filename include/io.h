#ifndef _VRX_IO_H
#define _VRX_IO_H
#ifdef __cplusplus
extern "C" {
#endif

/* Handle-level input and output on the system's file handles.  Open flags
   are in fcntl.h, share modes in share.h, permissions in sys/stat.h. */
int _open(const char *__path, int __flags, ...);
int _sopen(const char *__path, int __flags, int __share, ...);
int _creat(const char *__path, int __permission);
int _close(int __handle);
int _read(int __handle, void *__buffer, unsigned int __count);
int _write(int __handle, const void *__buffer, unsigned int __count);
long _lseek(int __handle, long __offset, int __origin);
long _tell(int __handle);
int __eof(int __handle);
int _chsize(int __handle, long __size);
int _dup(int __handle);
int _dup2(int __handle, int __handle2);
int _setmode(int __handle, int __mode);
int _isatty(int __handle);
long _filelength(int __handle);
int _umask(int __mask);
/* The handle's flag word: 0x01 device, 0x02 text mode, 0x04 append,
   0x08 Ctrl-Z read from a device, 0x10 trailing Ctrl-Z removed at open,
   0x20 trailing Ctrl-Z dropped by a read. */
int _get_handle_flags(int __handle);
#define _eof __eof

/* Whether a path exists (mode 0) or may be opened for writing (2), reading
   (4) or both (6); making a file read-only or writable (sys/stat.h). */
int _access(const char *__path, int __mode);
int _chmod(const char *__path, int __mode);
#define access _access

#ifdef __cplusplus
}
/* 1 when the handle is open.  A C++ function, under the system compiler's
   encoded name. */
int _is_fd_open(int __handle) __asm__("_is_fd_open__Fi");
#endif
#endif
