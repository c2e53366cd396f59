// The layer's constructor: the process information block, the command line
// and environment blocks, the code page setting.  Also the small helpers the
// other parts share (error translation, packed dates).
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {

// Captures the process's arguments, environment and code page into g_process before main runs,
// then starts the drive, semaphore and thread parts. captured_env and DosScanEnv search the copied
// environment block, so they depend on platform_init having run and do not see later changes made
// with setenv. The remaining helpers turn errno values, stat results and times into the platform's
// return codes, attributes and packed dates.
Process g_process;

void init_drives(char **envp);      // drives.cpp
void init_semaphores();             // semaphores.cpp

namespace {

// "A\0" fallback blocks for a process that has no arguments or environment.
char g_empty_block[4] = {0, 0, 0, 0};

// The '=' must follow the name directly, so looking for "PATH" does not stop at "PATHEXT=...". The
// result points into envp and may be an empty string.
const char *env_in(char **envp, const char *name) {
    if (envp == nullptr) return nullptr;
    size_t n = text_length(name);
    for (char **e = envp; *e != nullptr; ++e)
        if (starts_with(*e, name, n) && (*e)[n] == '=') return *e + n + 1;
    return nullptr;
}

// Lays out the program name, a zero, the arguments joined by single spaces, then two zeros:
// {"prog", "a", "b"} becomes "prog\0a b\0\0". If there is no program name or no memory, the static
// empty block is used.
void build_command_line(int argc, char **argv) {
    if (argc <= 0 || argv == nullptr || argv[0] == nullptr) {
        g_process.command_line = g_empty_block;
        return;
    }
    size_t total = text_length(argv[0]) + 1;
    for (int i = 1; i < argc; ++i) total += text_length(argv[i]) + 1;
    total += 2;
    char *block = static_cast<char *>(malloc(total));
    if (block == nullptr) {
        g_process.command_line = g_empty_block;
        return;
    }
    char *p = block;
    size_t len = text_length(argv[0]);
    copy_bytes(p, argv[0], len + 1);
    p += len + 1;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) *p++ = ' ';
        len = text_length(argv[i]);
        copy_bytes(p, argv[i], len);
        p += len;
    }
    *p++ = 0;
    *p++ = 0;
    g_process.command_line = block;
}

void build_environment(char **envp) {
    // Starts at 1 for the zero that ends the block. "A=1" and "B=2" need 4 bytes each, 9 in all.
    // Both passes must skip the same strings, or the copy would not fit this size.
    size_t total = 1;
    size_t count = 0;
    if (envp != nullptr)
        for (char **e = envp; *e != nullptr; ++e) {
            if (**e == 0) continue;  // an empty string would end the block
            total += text_length(*e) + 1;
            ++count;
        }
    if (count == 0) total = 2;  // an empty block is two zero bytes
    char *block = static_cast<char *>(malloc(total));
    if (block == nullptr) {
        g_process.environment = g_empty_block;
        g_process.environment_size = 2;
        return;
    }
    char *p = block;
    if (count == 0) *p++ = 0;
    if (envp != nullptr)
        for (char **e = envp; *e != nullptr; ++e) {
            if (**e == 0) continue;
            size_t len = text_length(*e);
            copy_bytes(p, *e, len + 1);
            p += len + 1;
        }
    *p++ = 0;
    g_process.environment = block;
    // Counts the bytes actually written, including the final zero.
    g_process.environment_size = static_cast<uint32_t>(p - block);
}

uint32_t code_page_setting(char **envp) {
    const char *v = env_in(envp, "VRXPLAT_CODEPAGE");
    if (v == nullptr || *v == 0) return 850;
    char *end = nullptr;
    unsigned long cp = strtoul(v, &end, 10);
    // The whole value must be a decimal number from 1 to 65535. "437x" falls back to 850, as does
    // a number too large for strtoul, which returns its maximum.
    if (*end != 0 || cp == 0 || cp > 65535) return 850;
    return static_cast<uint32_t>(cp);
}

// Priority 101 makes this run before the constructor of priority 102 that installs the signal
// catchers.
__attribute__((constructor(101))) void platform_init(int argc, char **argv, char **envp) {
    build_command_line(argc, argv);
    build_environment(envp);
    g_process.code_page = code_page_setting(envp);
    // The identifiers are filled by DosGetInfoBlocks each time (they change
    // in a forked child).
    void *self = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    g_process.pib.module_handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(self));
    // The information block points at the same memory as g_process, so both blocks must be built
    // first and must not be freed while it is in use.
    g_process.pib.command_line = g_process.command_line;
    g_process.pib.environment = g_process.environment;
    g_process.pib.status = 0;
    g_process.pib.type = 2;  // a windowed text-mode program
    init_drives(envp);
    init_semaphores();
    note_initial_thread();
    current_tib();
}

}  // namespace

const char *captured_env(const char *name) {
    size_t n = text_length(name);
    // Steps from string to string until the empty one that ends the block; an empty environment
    // stops at once.
    for (const char *p = g_process.environment; *p != 0; p += text_length(p) + 1)
        if (starts_with(p, name, n) && p[n] == '=') return p + n + 1;
    return nullptr;
}

// Errors without a case of their own become access denied. ENOENT does not tell a missing file
// from a missing directory; missing_rc makes that distinction.
plat_rc rc_from_errno(int e) {
    switch (e) {
    case 0: return PLAT_NO_ERROR;
    case ENOENT: return PLAT_ERROR_FILE_NOT_FOUND;
    case ENOTDIR: case ELOOP: return PLAT_ERROR_PATH_NOT_FOUND;
    case EMFILE: case ENFILE: return PLAT_ERROR_TOO_MANY_OPEN_FILES;
    case EACCES: case EPERM: case EISDIR: case EROFS: case ETXTBSY: return PLAT_ERROR_ACCESS_DENIED;
    case EBADF: return PLAT_ERROR_INVALID_HANDLE;
    case ENOMEM: return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return PLAT_ERROR_FILE_EXISTS;
    case EXDEV: return PLAT_ERROR_NOT_SAME_DEVICE;
    case EBUSY: return PLAT_ERROR_SHARING_VIOLATION;
    case EINVAL: return PLAT_ERROR_INVALID_PARAMETER;
    case EINTR: return PLAT_ERROR_INTERRUPT;
    case EPIPE: return PLAT_ERROR_BROKEN_PIPE;
    case ENOSPC: case EFBIG: case EDQUOT: return PLAT_ERROR_DISK_FULL;
    case ESPIPE: return PLAT_ERROR_SEEK_ON_DEVICE;
    case ENOTEMPTY: return PLAT_ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG: return PLAT_ERROR_FILENAME_EXCED_RANGE;
    case ENOEXEC: return PLAT_ERROR_BAD_EXE_FORMAT;
    case ECHILD: return PLAT_ERROR_WAIT_NO_CHILDREN;
    case ESRCH: return PLAT_ERROR_INVALID_PROCID;
    case ETIMEDOUT: return PLAT_ERROR_TIMEOUT;
    default: return PLAT_ERROR_ACCESS_DENIED;
    }
}

// Decides by looking at the parent: for "/tmp/no/x" it checks "/tmp/no", and reports a missing
// file if that is a directory, otherwise a missing path.
plat_rc missing_rc(const char *host_path) {
    char parent[kHostPathMax];
    size_t n = strlen(host_path);
    if (n >= sizeof parent) return PLAT_ERROR_PATH_NOT_FOUND;
    memcpy(parent, host_path, n + 1);
    char *slash = strrchr(parent, '/');
    if (slash == nullptr) return PLAT_ERROR_FILE_NOT_FOUND;
    // Keeps the slash when the parent is the root, so "/x" gives "/" and not an empty string.
    if (slash == parent) slash[1] = 0;
    else *slash = 0;
    struct stat st;
    if (stat(parent, &st) == 0 && S_ISDIR(st.st_mode)) return PLAT_ERROR_FILE_NOT_FOUND;
    return PLAT_ERROR_PATH_NOT_FOUND;
}

// The date holds the day in bits 0-4, the month in 5-8 and the years since 1980 in 9-15; the time
// holds half seconds, minutes and hours from bits 0, 5 and 11. 15 March 2024, 13:45:30 gives
// 0x586F and 0x6DAF. An odd second is rounded down. Times before 1980, or that cannot be
// converted, become the start of 1980.
void pack_time(time_t t, uint16_t *date, uint16_t *time_word) {
    plat_datetime local;
    if (!local_time_of(static_cast<int64_t>(t), &local) || local.year < 1980) {
        *date = static_cast<uint16_t>(1 | 1 << 5);  // 1 January 1980
        *time_word = 0;
        return;
    }
    int year = local.year - 1980;
    // Seven bits reach 2107; later times are held at 31 December 2107, 23:59:58.
    if (year > 127) {
        *date = static_cast<uint16_t>(31 | 12 << 5 | 127 << 9);
        *time_word = static_cast<uint16_t>(29 | 59 << 5 | 23 << 11);
        return;
    }
    *date = static_cast<uint16_t>(local.day | local.month << 5 | year << 9);
    *time_word = static_cast<uint16_t>(local.seconds / 2 | local.minutes << 5 | local.hours << 11);
}

bool unpack_time(uint16_t date, uint16_t time_word, time_t *out) {
    // Two zero words mean that no time is given, since a packed date has a day and month of at
    // least 1. *out is left alone whenever the result is false.
    if (date == 0 && time_word == 0) return false;
    int64_t utc = 0;
    if (!utc_of_local((date >> 9) + 1980, (date >> 5) & 15, date & 31, time_word >> 11, (time_word >> 5) & 63,
                      (time_word & 31) * 2, &utc))
        return false;
    *out = static_cast<time_t>(utc);
    return true;
}

uint32_t attributes_of(const struct stat &st) {
    uint32_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= PLAT_FILE_DIRECTORY;
    // Read-only means that nobody has a write bit; whether this process may write is not
    // considered.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) a |= PLAT_FILE_READONLY;
    return a;
}

void fill_status(const struct stat &st, plat_filestatus3 *fs) {
    // Linux keeps no creation time in stat; the last write time stands in.
    pack_time(st.st_mtime, &fs->date_creation, &fs->time_creation);
    pack_time(st.st_atime, &fs->date_last_access, &fs->time_last_access);
    pack_time(st.st_mtime, &fs->date_last_write, &fs->time_last_write);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    // Sizes that do not fit 32 bits are reported as 0xFFFFFFFF instead of wrapping round.
    fs->file_size = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    uint64_t alloc = static_cast<uint64_t>(st.st_blocks) * 512;
    // A sparse file can occupy less than its length. The size rounded up to 4096 is then reported,
    // so 5000 bytes with no blocks give 8192.
    if (alloc < size) alloc = (size + 4095) & ~static_cast<uint64_t>(4095);
    fs->file_alloc = alloc > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(alloc);
    fs->attributes = attributes_of(st);
}

// The size must cover the terminating zero: a 5-character text needs 6 bytes. On failure nothing
// is copied, not even a shortened text.
bool copy_out(char *buffer, uint32_t size, const char *text) {
    size_t n = strlen(text) + 1;
    if (buffer == nullptr || n > size) return false;
    memcpy(buffer, text, n);
    return true;
}

}  // namespace vrxplat

using namespace vrxplat;

// The value returned points into the captured block, so the caller must not free it. When the name
// is not found, *value is left unchanged.
PLAT_EXPORT plat_rc DosScanEnv(const char *name, const char **value) {
    if (name == nullptr || value == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    const char *v = captured_env(name);
    if (v == nullptr) return PLAT_ERROR_ENVVAR_NOT_FOUND;
    *value = v;
    return PLAT_NO_ERROR;
}

namespace {
uint32_t g_error_flags = 1;
}

PLAT_EXPORT plat_rc DosError(uint32_t flags) {
    // Hard-error pop-ups do not exist here; the setting is only kept.
    g_error_flags = flags;
    return PLAT_NO_ERROR;
}
