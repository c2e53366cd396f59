// The file status and file time records (include/_vrx/stat_records.h) under
// the library's names, with their layouts checked.
#ifndef VRX_IO_STAT_RECORDS_H
#define VRX_IO_STAT_RECORDS_H

#include <cstddef>

#include "include/_vrx/stat_records.h"

namespace vrx {

// Declares the status and time records in two forms that differ in the type of their times, double
// or long, and pins their binary layout at compile time. Each pair expands the same field macro,
// so the fields keep the same names and order and only offsets and sizes change. The mode
// constants are the bits that are combined into st_mode.
struct StatRecord {  // __stat, __fstat
    __VRX_STAT_FIELDS(double, access_time, write_time, creation_time)
};
struct StatRecordCompat {  // _stat, _fstat
    __VRX_STAT_FIELDS(long, access_time, write_time, creation_time)
};
struct UtimeRecord {  // __utime
    __VRX_UTIMBUF_FIELDS(double)
};
struct UtimeRecordCompat {  // _utime
    __VRX_UTIMBUF_FIELDS(long)
};

// The first double sits at offset 20, which is no multiple of 8, so these checks hold only where
// doubles in a structure are aligned to 4 bytes; with 8-byte alignment the build stops here. Three
// times of 8 bytes after offset 20 give the size of 44.
static_assert(offsetof(StatRecord, st_dev) == 0 && offsetof(StatRecord, st_ino) == 2 &&
              offsetof(StatRecord, st_mode) == 4 && offsetof(StatRecord, st_nlink) == 6 &&
              offsetof(StatRecord, st_uid) == 8 && offsetof(StatRecord, st_gid) == 10 &&
              offsetof(StatRecord, st_rdev) == 12 && offsetof(StatRecord, st_size) == 16 &&
              offsetof(StatRecord, access_time) == 20 && offsetof(StatRecord, write_time) == 28 &&
              offsetof(StatRecord, creation_time) == 36 && sizeof(StatRecord) == 44);
static_assert(sizeof(StatRecord::st_size) == 4 && sizeof(StatRecord::access_time) == 8);
// Both forms agree up to st_size; after it the 4-byte times end the record at 32.
static_assert(offsetof(StatRecordCompat, st_rdev) == 12 && offsetof(StatRecordCompat, st_size) == 16 &&
              offsetof(StatRecordCompat, access_time) == 20 && offsetof(StatRecordCompat, write_time) == 24 &&
              offsetof(StatRecordCompat, creation_time) == 28 && sizeof(StatRecordCompat) == 32);
static_assert(sizeof(UtimeRecord) == 16 && offsetof(UtimeRecord, modtime) == 8);
static_assert(sizeof(UtimeRecordCompat) == 8 && offsetof(UtimeRecordCompat, modtime) == 4);

// Mode bits.
inline constexpr unsigned short kModeDirectory = 0x4000;
inline constexpr unsigned short kModeRegular = 0x8000;
inline constexpr unsigned short kModeCharDevice = 0x2000;
// The permission bits are the owner's in the usual octal notation: 0400, 0200 and 0100.
inline constexpr unsigned short kModeRead = 0x100;
inline constexpr unsigned short kModeWrite = 0x80;
inline constexpr unsigned short kModeExecute = 0x40;

}  // namespace vrx

#endif
