/* The records of the file status and file time functions: the status record
   of __stat and __fstat (times as doubles), its compatibility form of _stat
   and _fstat (times as 32-bit integers), and the two time records of
   __utime and _utime.  The public headers sys/stat.h and sys/utime.h name
   them (struct __stat, struct _stat, struct __utimbuf, struct utimbuf); the
   library's own code (io/stat_records.h) builds its records from the same
   field lists and checks their layouts. */
#ifndef _VRX_STAT_RECORDS_H
#define _VRX_STAT_RECORDS_H

/* Seven 16-bit fields, two bytes that keep the size on its word, the size,
   then the three times: 44 bytes with doubles, 32 with 32-bit integers.
   The times' names are given by the user of the list: the public headers
   name them st_atime, st_mtime and st_ctime, which some C libraries define
   as macros, so the library's own code (whose tests see such a library)
   names them otherwise. */
#define __VRX_STAT_FIELDS(time_type, atime, mtime, ctime)                   \
    unsigned short st_dev;   /* drive number, 0 for A (0 for a handle) */   \
    unsigned short st_ino;   /* 0 */                                        \
    unsigned short st_mode;  /* type and permission bits */                 \
    short st_nlink;          /* 1 */                                        \
    short st_uid;            /* 0 */                                        \
    short st_gid;            /* 0 */                                        \
    unsigned short st_rdev;  /* as st_dev */                                \
    unsigned short __st_pad; /* zero */                                     \
    long st_size;            /* bytes */                                    \
    time_type atime;         /* last access */                              \
    time_type mtime;         /* last write */                               \
    time_type ctime;         /* creation */

#define __VRX_UTIMBUF_FIELDS(time_type)                                     \
    time_type actime;  /* access time */                                    \
    time_type modtime; /* modification time */

#endif
