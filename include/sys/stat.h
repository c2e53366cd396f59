#ifndef _VRX_SYS_STAT_H
#define _VRX_SYS_STAT_H

/* Permissions of _creat, _sopen and _umask. */
#define S_IREAD 0x0100
#define S_IWRITE 0x0080
#define S_IRUSR S_IREAD
#define S_IWUSR S_IWRITE

#endif
