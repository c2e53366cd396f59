// The work the _Sys operations do around their system calls, with the system
// call (and, where it matters, the allocator) passed in.  The operations in
// runtime/sys/*.cpp instantiate these with direct calls of the platform
// layer; the unit tests instantiate them with scripted calls.
#ifndef VRX_RUNTIME_SYS_SYS_LOGIC_H
#define VRX_RUNTIME_SYS_SYS_LOGIC_H

#include <cstddef>
#include <cstdint>

#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "string/string_functions.h"

namespace vrx::sys {

inline constexpr std::uint32_t kRcNotEnoughMemory = 8;
inline constexpr std::uint32_t kRcTooManyOpenFiles = 4;
inline constexpr std::uint32_t kRcBufferOverflow = 111;
inline constexpr std::uint32_t kRcDiskFull = 112;
static_assert(kRcNotEnoughMemory == PLAT_ERROR_NOT_ENOUGH_MEMORY);
static_assert(kRcTooManyOpenFiles == PLAT_ERROR_TOO_MANY_OPEN_FILES);
static_assert(kRcBufferOverflow == PLAT_ERROR_BUFFER_OVERFLOW);
static_assert(kRcDiskFull == PLAT_ERROR_DISK_FULL);

// The system's codes that the library's callers test.
static_assert(PLAT_ERROR_FILE_NOT_FOUND == 2 && PLAT_ERROR_PATH_NOT_FOUND == 3 && PLAT_ERROR_ACCESS_DENIED == 5 &&
              PLAT_ERROR_INVALID_HANDLE == 6 && PLAT_ERROR_SHARING_VIOLATION == 32 && PLAT_ERROR_INTERRUPT == 95 &&
              PLAT_ERROR_OPEN_FAILED == 110 && PLAT_ERROR_INVALID_NAME == 123 && PLAT_ERROR_NEGATIVE_SEEK == 131 &&
              PLAT_ERROR_SEEK_ON_DEVICE == 132 && PLAT_ERROR_MR_MSG_TOO_LONG == 316 && PLAT_ERROR_TIMEOUT == 640);

// File attribute bits, handle types and seek origins as the layer's callers
// pass and read them.
static_assert(PLAT_FILE_READONLY == 0x01 && PLAT_FILE_HIDDEN == 0x02 && PLAT_FILE_SYSTEM == 0x04 &&
              PLAT_FILE_DIRECTORY == 0x10 && PLAT_FILE_ARCHIVED == 0x20);
static_assert(PLAT_HANDTYPE_FILE == 0 && PLAT_HANDTYPE_DEVICE == 1 && PLAT_HANDTYPE_PIPE == 2);
static_assert(PLAT_FILE_BEGIN == 0 && PLAT_FILE_CURRENT == 1 && PLAT_FILE_END == 2);
static_assert(PLAT_FIL_STANDARD == 1 && PLAT_FIL_QUERYFULLNAME == 5);

// How far the handle limit is raised when the system runs out of handles.
inline constexpr std::int32_t kHandleLimitStep = 64;

inline constexpr std::uint32_t kUnit64K = 65536;

// The layouts the records share with the system's.
static_assert(sizeof(plat_filestatus3) == 24);
static_assert(sizeof(plat_findbuf3) == 286);
static_assert(sizeof(plat_datetime) == 11);
static_assert(offsetof(plat_datetime, hours) == offsetof(SysDateTime, hours) &&
              offsetof(plat_datetime, minutes) == offsetof(SysDateTime, minutes) &&
              offsetof(plat_datetime, seconds) == offsetof(SysDateTime, seconds) &&
              offsetof(plat_datetime, hundredths) == offsetof(SysDateTime, hundredths) &&
              offsetof(plat_datetime, day) == offsetof(SysDateTime, day) &&
              offsetof(plat_datetime, month) == offsetof(SysDateTime, month) &&
              offsetof(plat_datetime, year) == offsetof(SysDateTime, year) &&
              offsetof(plat_datetime, timezone) == offsetof(SysDateTime, timezone) &&
              offsetof(plat_datetime, weekday) == offsetof(SysDateTime, weekday));
static_assert(sizeof(plat_resultcodes) == sizeof(ResultCodes) &&
              offsetof(plat_resultcodes, result_code) == offsetof(ResultCodes, result_code));
static_assert(sizeof(plat_countrycode) == sizeof(SysCountryCode) &&
              offsetof(plat_countrycode, codepage) == offsetof(SysCountryCode, codepage));

// ---------------------------------------------------------------- handle limit growth

// Runs call(); when it reports too many open files, runs before_retry() (which
// raises the limit and restores anything the first call changed) and runs
// call() once more.  The last call's code is returned.
template <class Call, class BeforeRetry>
std::uint32_t retry_on_handle_limit(Call call, BeforeRetry before_retry) {
    std::uint32_t rc = call();
    if (rc == kRcTooManyOpenFiles) {
        before_retry();
        rc = call();
    }
    return rc;
}

// Raises the process's handle limit by 64 through set_relative(relative,
// current_max); the result does not matter.
template <class SetRelative>
void raise_handle_limit_with(SetRelative set_relative) {
    std::int32_t relative = kHandleLimitStep;
    std::uint32_t current_max = 0;
    set_relative(&relative, &current_max);
}

inline void raise_handle_limit() { raise_handle_limit_with(DosSetRelMaxFH); }

// dup(handle, target) duplicates; the target word it may have overwritten is
// put back before the retry.
template <class Dup, class Raise>
std::uint32_t dup_handle(std::uint32_t handle, std::uint32_t *target, Dup dup, Raise raise) {
    const std::uint32_t requested = *target;
    return retry_on_handle_limit([&] { return dup(handle, target); },
                                 [&] {
                                     raise();
                                     *target = requested;
                                 });
}

// ---------------------------------------------------------------- open

inline constexpr std::uint32_t kOpenAttributeMask = 0x37;
inline constexpr std::uint32_t kOpenFailOnError = 0x2000;
static_assert(kOpenFailOnError == PLAT_OPEN_FLAGS_FAIL_ON_ERROR);

constexpr std::uint32_t open_attribute(std::uint32_t attributes) { return attributes & kOpenAttributeMask; }
constexpr std::uint32_t open_mode(std::uint32_t mode, std::uint32_t attributes) {
    return mode | (attributes & ~kOpenAttributeMask) | kOpenFailOnError;
}

// ---------------------------------------------------------------- handle type

// query(handle, type, device_attributes) is the system's handle type query;
// only the type's low byte is passed on.
template <class Query>
std::uint32_t query_htype(std::uint32_t handle, std::uint32_t *type, Query query) {
    std::uint32_t handle_type = 0;
    std::uint32_t device_attributes = 0;
    std::uint32_t rc = query(handle, &handle_type, &device_attributes);
    if (rc == 0) *type = handle_type & 0xFF;
    return rc;
}

// ---------------------------------------------------------------- write

// write(handle, buffer, count, written) is the system's write.
template <class Write>
std::uint32_t write_file(std::uint32_t handle, const void *buffer, std::uint32_t count, std::uint32_t *written,
                         Write write) {
    std::uint32_t rc = write(handle, buffer, count, written);
    if (rc == 0 && *written < count) rc = kRcDiskFull;
    return rc;
}

// ---------------------------------------------------------------- path information

constexpr std::uint32_t pack_date_time(std::uint16_t date, std::uint16_t time) {
    return static_cast<std::uint32_t>(date) | static_cast<std::uint32_t>(time) << 16;
}

inline void fill_path_info(const plat_filestatus3 &status, SysPathInfo *info) {
    info->creation = pack_date_time(status.date_creation, status.time_creation);
    info->last_access = pack_date_time(status.date_last_access, status.time_last_access);
    info->last_write = pack_date_time(status.date_last_write, status.time_last_write);
    info->size = status.file_size;
    info->links = 1;
    info->attributes = status.attributes;
}

// ---------------------------------------------------------------- find

inline constexpr std::uint32_t kFindNewHandle = 0xFFFFFFFFu;
inline constexpr std::uint32_t kFindOrdinaryFiles = 0;
inline constexpr std::uint32_t kFindBufferSize = 286;
inline constexpr std::uint32_t kFindNameMax = 256;
static_assert(kFindBufferSize == sizeof(plat_findbuf3));
static_assert(kFindNameMax + 1 == kSysFindNameField);

inline void fill_find_data(const plat_findbuf3 &entry, SysFindData *found) {
    found->attributes = entry.attributes;
    std::size_t i = 0;
    for (; i < kFindNameMax && entry.name[i] != '\0'; ++i) found->name[i] = entry.name[i];
    for (; i < kSysFindNameField; ++i) found->name[i] = '\0';
}

// first(spec, search, attributes, buffer, size, count, level) is the
// system's find-first.
template <class First>
std::uint32_t find_first(std::uint32_t *search, const char *spec, SysFindData *found, First first) {
    plat_findbuf3 entry;
    std::uint32_t count = 1;
    *search = kFindNewHandle;
    std::uint32_t rc = first(spec, search, kFindOrdinaryFiles, &entry, kFindBufferSize, &count,
                             static_cast<std::uint32_t>(PLAT_FIL_STANDARD));
    if (rc == 0) fill_find_data(entry, found);
    return rc;
}

// next(search, buffer, size, count) is the system's find-next.
template <class Next>
std::uint32_t find_next(std::uint32_t search, SysFindData *found, Next next) {
    plat_findbuf3 entry;
    std::uint32_t count = 1;
    std::uint32_t rc = next(search, &entry, kFindBufferSize, &count);
    if (rc == 0) fill_find_data(entry, found);
    return rc;
}

// ---------------------------------------------------------------- current directory

inline constexpr std::uint32_t kDrivePrefix = 3;  // "X:\"

// disk(drive) queries the current drive; dir(drive, buffer, size) writes that
// drive's directory (no drive, no leading backslash) or, on overflow, the
// size it needs.
template <class Disk, class Dir>
std::uint32_t get_current_dir(char *buffer, std::uint32_t *size, Disk disk, Dir dir) {
    std::uint32_t drive = 0;
    std::uint32_t rc = disk(&drive);
    if (rc != 0) return rc;
    char scratch[1];
    char *target;
    if (*size > kDrivePrefix) {
        *size -= kDrivePrefix;
        buffer[0] = static_cast<char>(drive + 64);
        buffer[1] = ':';
        buffer[2] = '\\';
        target = buffer + kDrivePrefix;
    } else {
        // Too small for anything: let the system report what it needs.
        *size = 0;
        target = scratch;
    }
    rc = dir(drive, target, size);
    *size += kDrivePrefix;
    return rc;
}

// ---------------------------------------------------------------- memory

inline constexpr std::uint32_t kMemStateMask = 0x70;
inline constexpr std::uint32_t kMemAccessMask = 0x40F;
constexpr std::uint32_t mem_state(std::uint32_t flags) { return flags & kMemStateMask; }
constexpr std::uint32_t mem_access(std::uint32_t flags) { return flags & kMemAccessMask; }

// query(address, size, flags) is the system's memory query.
template <class Query>
std::uint32_t query_mem(void *address, std::uint32_t *size, std::uint32_t *state, std::uint32_t *access,
                        Query query) {
    std::uint32_t flags = 0;
    std::uint32_t rc = query(address, size, &flags);
    *state = mem_state(flags);
    *access = mem_access(flags);
    return rc;
}

// ---------------------------------------------------------------- child processes

// True when the bytes at first and at probe lie in different 64 KB units.
inline bool in_different_64k_units(const void *first, const void *probe) {
    return (reinterpret_cast<std::uintptr_t>(first) >> 16) != (reinterpret_cast<std::uintptr_t>(probe) >> 16);
}

// The zero that ends an environment block: the first byte of an empty block,
// otherwise the second of the two zeros after the last string.
inline const char *environment_end(const char *block) {
    const char *p = block;
    if (*p == '\0') return p;
    for (;;) {
        while (*p != '\0') ++p;
        if (p[1] == '\0') return p + 1;
        p += 1;
    }
}

// The length of an argument block: two strings and one more zero.
inline std::uint32_t argument_block_length(const char *block) {
    const char *p = block;
    for (int strings = 0; strings < 2; ++strings) {
        while (*p != '\0') ++p;
        ++p;
    }
    return static_cast<std::uint32_t>(p - block) + 1;
}

// Copies length bytes of block to the first 64 KB boundary inside a fresh
// allocation of length + 64 KB.  *allocation gets what to free; null when
// the allocation failed.
template <class Alloc>
const char *copy_into_one_unit(const char *block, std::uint32_t length, void **allocation, Alloc alloc) {
    *allocation = alloc(static_cast<std::size_t>(length) + kUnit64K);
    if (*allocation == nullptr) return nullptr;
    std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(*allocation) + (kUnit64K - 1)) & ~std::uintptr_t{kUnit64K - 1};
    char *copy = reinterpret_cast<char *>(start);
    vrx::memcpy(copy, block, length);
    return copy;
}

// exec(flag, arguments, environment, results, program) is the system's
// program start; alloc and release are malloc and free.
template <class Exec, class Alloc, class Release>
std::uint32_t create_process(std::uint32_t flag, const char *arguments, const char *environment,
                             ResultCodes *results, const char *program, Exec exec, Alloc alloc,
                             Release release) {
    void *environment_copy = nullptr;
    void *arguments_copy = nullptr;
    if (environment != nullptr) {
        const char *end = environment_end(environment);
        if (in_different_64k_units(environment, end)) {
            environment = copy_into_one_unit(environment, static_cast<std::uint32_t>(end - environment) + 1,
                                             &environment_copy, alloc);
            if (environment == nullptr) return kRcNotEnoughMemory;
        }
    }
    if (arguments != nullptr) {
        std::uint32_t length = argument_block_length(arguments);
        if (in_different_64k_units(arguments, arguments + length)) {
            arguments = copy_into_one_unit(arguments, length, &arguments_copy, alloc);
            if (arguments == nullptr) {
                if (environment_copy != nullptr) release(environment_copy);
                return kRcNotEnoughMemory;
            }
        }
    }
    std::uint32_t rc = exec(flag, arguments, environment, results, program);
    if (arguments_copy != nullptr) release(arguments_copy);
    if (environment_copy != nullptr) release(environment_copy);
    return rc;
}

// ---------------------------------------------------------------- console output

// write(text, length) is the system's TTY write of at most 65,535
// characters.  The text goes out in pieces that never cross a 64 KB
// boundary; a piece that would be a whole unit (65,536 characters, more than
// one system call takes) goes out as two.
template <class Write>
std::uint32_t vio_write_tty(const char *text, std::uint32_t length, Write write) {
    if (text == nullptr) return write(nullptr, length > 0xFFFFu ? 0xFFFFu : length);
    std::uint32_t rc = 0;
    while (length != 0) {
        std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text);
        std::uint32_t to_boundary = kUnit64K - static_cast<std::uint32_t>(at & (kUnit64K - 1));
        std::uint32_t piece = length < to_boundary ? length : to_boundary;
        if (piece > 0xFFFFu) piece = 0x8000u;
        rc = write(text, piece);
        if (rc != 0) break;
        text += piece;
        length -= piece;
    }
    return rc;
}

// ---------------------------------------------------------------- code page

// query(size, pages, returned) is the system's code page query.
template <class Query>
std::uint32_t query_cp(std::uint32_t *code_page, Query query) {
    std::uint32_t page = 0;
    std::uint32_t returned = 0;
    std::uint32_t rc = query(static_cast<std::uint32_t>(sizeof page), &page, &returned);
    if (rc != 0 && returned != sizeof page) return rc;
    *code_page = page;  // the first page is the current one, even when more did not fit
    return 0;
}

// ---------------------------------------------------------------- keyboard

inline constexpr std::uint32_t kKbdLineMax = 255;
inline constexpr std::uint32_t kKbdLineArea = 256;

inline void fill_key_data(const plat_kbdkeyinfo &info, SysKeyData *key) {
    key->scan_code = info.scan;
    key->char_code = info.ch;
}

// read(area, lengths) is the system's line read into the 256-byte area.
template <class Read>
std::uint32_t kbd_string_in(char *buffer, std::uint32_t *length, Read read) {
    char area[kKbdLineArea];
    plat_stringinbuf lengths;
    lengths.size = static_cast<std::uint16_t>(*length < kKbdLineMax ? *length : kKbdLineMax);
    lengths.length_in = 0;
    std::uint32_t rc = read(area, &lengths);
    if (rc != 0) return rc;
    std::uint32_t n = lengths.length_in;
    if (n > lengths.size) n = lengths.size;
    vrx::memcpy(buffer, area, n);
    buffer[n] = '\0';
    *length = n;
    return 0;
}

// ---------------------------------------------------------------- date and time

template <class Get>
SysDateTime *get_date_time(SysDateTime *now, Get get) {
    plat_datetime dt{};
    get(&dt);
    now->hours = dt.hours;
    now->minutes = dt.minutes;
    now->seconds = dt.seconds;
    now->hundredths = dt.hundredths;
    now->day = dt.day;
    now->month = dt.month;
    now->year = dt.year;
    now->timezone = dt.timezone;
    now->weekday = dt.weekday;
    now->pad = 0;
    now->milliseconds = static_cast<std::uint16_t>(dt.hundredths * 10u);
    return now;
}

// ---------------------------------------------------------------- 16-bit addresses

// The tiled mapping: the 64 KB unit n of the flat space is selector n << 3 | 7
// (local descriptor table, privilege 3).
constexpr std::uint32_t flat_to_16_16(std::uint32_t flat) {
    return ((flat >> 16) << 3 | 7) << 16 | (flat & 0xFFFF);
}
constexpr std::uint32_t from_16_16(std::uint32_t segmented) {
    return (segmented >> 19) << 16 | (segmented & 0xFFFF);
}
static_assert(flat_to_16_16(0x00000000u) == 0x00070000u);
static_assert(flat_to_16_16(0x00012345u) == 0x000F2345u);
static_assert(flat_to_16_16(0x1FFFFFFFu) == 0xFFFFFFFFu);  // the last tiled unit is selector 0xFFFF
static_assert(from_16_16(0x000F2345u) == 0x00012345u);
static_assert(from_16_16(flat_to_16_16(0x0ABCDEF0u)) == 0x0ABCDEF0u);

}  // namespace vrx::sys

#endif
