/* The records of the system interface layer (the _Sys operations of
   vrx_sys.h).  Included by the public header vrx_sys.h and by the library's
   own code (runtime/sys/sys.h), which checks every offset; it declares
   nothing but the records, under reserved names. */
#ifndef _VRX_SYS_RECORDS_H
#define _VRX_SYS_RECORDS_H

/* File information of _SysQueryPathInfo.  Each time stamp holds the file
   system's packed date word in its low half and the packed time word in its
   high half. */
typedef struct _SysPathInfo {
    unsigned long creation;
    unsigned long last_access;
    unsigned long last_write;
    unsigned long size;       /* bytes */
    unsigned long links;      /* always 1 */
    unsigned long attributes; /* 0x01 read-only, 0x02 hidden, 0x04 system, 0x10 directory, 0x20 archived */
} _SysPathInfo;

/* One found file of _SysFindFirst and _SysFindNext: the name (at most 256
   characters), its terminating zero and zero bytes to the field's end. */
typedef struct _SysFindData {
    unsigned long attributes;
    char name[257];
} _SysFindData;

/* A key of _SysKbdCharIn and _SysKbdPeek. */
typedef struct _SysKeyData {
    unsigned long scan_code;
    unsigned long char_code;
} _SysKeyData;

/* The system's date and time record, one pad byte, then the hundredths as
   milliseconds. */
typedef struct _SysDateTime {
    unsigned char hours;
    unsigned char minutes;
    unsigned char seconds;
    unsigned char hundredths;
    unsigned char day;
    unsigned char month;
    unsigned short year;
    short timezone;        /* minutes from UTC */
    unsigned char weekday; /* 0 Sunday */
    unsigned char pad;
    unsigned short milliseconds; /* hundredths * 10 */
} _SysDateTime;

/* How a child process ended. */
typedef struct _ResultCodes {
    unsigned long termination_code; /* 0 exit, 1 hard error, 2 trap, 3 killed, 4 exception */
    unsigned long result_code;      /* the program's exit code */
} _ResultCodes;

/* Country and code page of _SysQueryDBCSEnv; 0 and 0 name the current ones. */
typedef struct _SysCountryCode {
    unsigned long country;
    unsigned long codepage;
} _SysCountryCode;

#endif
