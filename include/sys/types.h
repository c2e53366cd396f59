#ifndef _VRX_SYS_TYPES_H
#define _VRX_SYS_TYPES_H

/* The types of the file status record and of file positions. */
typedef long time_t;
typedef unsigned short ino_t;
typedef unsigned short dev_t;
typedef long off_t;

#endif
