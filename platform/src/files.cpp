// Files and handles over Linux descriptors.  The layer keeps, for every handle
// it opened, the open mode word and the file's identity, which is how share
// modes are enforced within the process and how DosQueryFHState answers.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {

plat_rc set_times(int fd, const char *host, const plat_filestatus3 *fs);  // path_operations.cpp

namespace {

pthread_mutex_t g_handle_lock = PTHREAD_MUTEX_INITIALIZER;
HandleEntry *g_handles;
int g_handle_capacity;

enum : uint32_t {
    kAccessMask = 0x0007,
    kShareMask = 0x0070,
};

bool reads(uint32_t access) { return access == 0 || access == 2; }
bool writes(uint32_t access) { return access == 1 || access == 2; }
bool denies_read(uint32_t share) {
    return share == PLAT_OPEN_SHARE_DENYREADWRITE || share == PLAT_OPEN_SHARE_DENYREAD;
}
bool denies_write(uint32_t share) {
    return share == PLAT_OPEN_SHARE_DENYREADWRITE || share == PLAT_OPEN_SHARE_DENYWRITE;
}

bool ensure_capacity(int fd) {
    if (fd < g_handle_capacity) return true;
    int n = g_handle_capacity ? g_handle_capacity : 64;
    while (n <= fd) n *= 2;
    void *p = realloc(g_handles, static_cast<size_t>(n) * sizeof(HandleEntry));
    if (p == nullptr) return false;
    g_handles = static_cast<HandleEntry *>(p);
    memset(g_handles + g_handle_capacity, 0, static_cast<size_t>(n - g_handle_capacity) * sizeof(HandleEntry));
    g_handle_capacity = n;
    return true;
}

uint8_t type_of(const struct stat &st) {
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return PLAT_HANDTYPE_FILE;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return PLAT_HANDTYPE_PIPE;
    return PLAT_HANDTYPE_DEVICE;
}

// The handle type, from the table when the layer opened the handle.
bool handle_type(int fd, uint8_t *type) {
    {
        Lock lock(g_handle_lock);
        if (fd >= 0 && fd < g_handle_capacity && g_handles[fd].in_use && g_handles[fd].type_known) {
            *type = g_handles[fd].type;
            return true;
        }
    }
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    *type = type_of(st);
    return true;
}

// The open mode of a handle the layer did not open, from its status flags.
uint32_t derived_mode(int flags) {
    uint32_t mode = PLAT_OPEN_SHARE_DENYNONE;
    switch (flags & O_ACCMODE) {
    case O_WRONLY: mode |= PLAT_OPEN_ACCESS_WRITEONLY; break;
    case O_RDWR: mode |= PLAT_OPEN_ACCESS_READWRITE; break;
    default: break;
    }
    if (flags & (O_SYNC | O_DSYNC)) mode |= PLAT_OPEN_FLAGS_WRITE_THROUGH;
    return mode;
}

// The system's device names that programs open without a path.
const char *device_path(const char *name) {
    const char *base = name;
    if (base[0] != 0 && base[1] == ':') base += 2;
    for (const char *p = base; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    // "NUL" and "CON", also with a trailing colon or extension-less path.
    if (strcasecmp(base, "NUL") == 0 || strcasecmp(base, "NUL:") == 0) return "/dev/null";
    if (strcasecmp(base, "CON") == 0 || strcasecmp(base, "CON:") == 0) return "/dev/tty";
    return nullptr;
}

}  // namespace

void handle_lock() {
    stop_hold_enter();
    pthread_mutex_lock(&g_handle_lock);
}
void handle_unlock() {
    pthread_mutex_unlock(&g_handle_lock);
    stop_hold_leave();
}

bool share_conflict(dev_t dev, ino_t ino, uint32_t access, uint32_t share) {
    for (int fd = 0; fd < g_handle_capacity; ++fd) {
        const HandleEntry &h = g_handles[fd];
        if (!h.in_use || h.dev != dev || h.ino != ino) continue;
        uint32_t a = h.mode & kAccessMask, s = h.mode & kShareMask;
        if ((denies_read(share) && reads(a)) || (denies_write(share) && writes(a)) ||
            (denies_read(s) && reads(access)) || (denies_write(s) && writes(access)))
            return true;
    }
    return false;
}

bool open_with_deny_mode(dev_t dev, ino_t ino) {
    for (int fd = 0; fd < g_handle_capacity; ++fd) {
        const HandleEntry &h = g_handles[fd];
        if (h.in_use && h.dev == dev && h.ino == ino && (h.mode & kShareMask) != PLAT_OPEN_SHARE_DENYNONE)
            return true;
    }
    return false;
}

void handle_record(int fd, uint32_t mode, dev_t dev, ino_t ino) {
    if (fd < 0 || !ensure_capacity(fd)) return;
    HandleEntry &h = g_handles[fd];
    h.in_use = 1;
    h.type_known = 0;
    h.mode = mode;
    h.dev = dev;
    h.ino = ino;
    struct stat st;
    if (fstat(fd, &st) == 0) {
        h.type = type_of(st);
        h.type_known = 1;
    }
}

void handle_copy(int from, int to) {
    if (to < 0 || !ensure_capacity(to)) return;
    if (from >= 0 && from < g_handle_capacity && g_handles[from].in_use) {
        g_handles[to] = g_handles[from];
        g_handles[to].mode &= ~static_cast<uint32_t>(PLAT_OPEN_FLAGS_NOINHERIT);
    } else {
        memset(&g_handles[to], 0, sizeof(HandleEntry));
    }
}

void handle_forget(int fd) {
    if (fd >= 0 && fd < g_handle_capacity) memset(&g_handles[fd], 0, sizeof(HandleEntry));
}

bool handle_get(int fd, HandleEntry *out) {
    if (fd < 0 || fd >= g_handle_capacity || !g_handles[fd].in_use) return false;
    *out = g_handles[fd];
    return true;
}

}  // namespace vrxplat

using namespace vrxplat;

// Open actions, modes and results:
// - open_flags: low nibble 0 fail / 1 open / 2 replace when the file exists,
//   high nibble 0 fail / 1 create when it does not; 110 when the action is
//   to fail.
// - a share field of 0 counts as deny-write.
// - a new file with the read-only attribute gets mode 0444, any other 0666,
//   both less the umask.
// - an existing file with the read-only attribute opens for reading only.
PLAT_EXPORT plat_rc DosOpen(const char *name, plat_handle *handle, uint32_t *action_taken,
                            uint32_t initial_size, uint32_t attributes, uint32_t open_flags,
                            uint32_t open_mode, void *ea_buffer) {
    (void)ea_buffer;  // extended attributes are not kept
    if (name == nullptr || handle == nullptr || action_taken == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t if_exists = open_flags & 0x0F, if_new = open_flags & 0xF0;
    if ((open_flags & ~0xFFu) || if_exists > 2 || (if_new != 0 && if_new != 0x10) ||
        (if_exists == 0 && if_new == 0))
        return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t access = open_mode & kAccessMask;
    uint32_t share = open_mode & kShareMask;
    if (access > 2) return PLAT_ERROR_INVALID_ACCESS;
    if (share == 0) {
        share = PLAT_OPEN_SHARE_DENYWRITE;
        open_mode |= share;
    }
    if (share > PLAT_OPEN_SHARE_DENYNONE) return PLAT_ERROR_INVALID_ACCESS;
    if (open_mode & PLAT_OPEN_FLAGS_DASD) return PLAT_ERROR_INVALID_PARAMETER;

    Resolved r;
    const char *device = device_path(name);
    if (device != nullptr) {
        strcpy(r.host, device);
    } else {
        plat_rc rc = resolve(name, &r);
        if (rc != 0) return rc;
    }
    int flags = O_NOCTTY | (access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR);
    if (open_mode & PLAT_OPEN_FLAGS_NOINHERIT) flags |= O_CLOEXEC;
    if (open_mode & PLAT_OPEN_FLAGS_WRITE_THROUGH) flags |= O_DSYNC;
    mode_t create_mode = (attributes & PLAT_FILE_READONLY) ? 0444 : 0666;

    Lock lock(g_handle_lock);
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat st;
        int fd;
        uint32_t action;
        if (stat(r.host, &st) == 0) {
            if (S_ISDIR(st.st_mode)) return PLAT_ERROR_ACCESS_DENIED;
            if (if_exists == 0) return PLAT_ERROR_OPEN_FAILED;
            if (share_conflict(st.st_dev, st.st_ino, access, share)) return PLAT_ERROR_SHARING_VIOLATION;
            bool replace = if_exists == 2 && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode);
            // The read-only attribute refuses writing and replacing for every
            // user: the host would let the superuser through.
            if (S_ISREG(st.st_mode) && (attributes_of(st) & PLAT_FILE_READONLY) && (writes(access) || replace))
                return PLAT_ERROR_ACCESS_DENIED;
            // Opening a pipe waits for its other end: not under the handle
            // lock, which every open and close of the process needs meanwhile.
            if (S_ISFIFO(st.st_mode)) fd = lock.without([&] { return open(r.host, flags); });
            else fd = open(r.host, flags | (replace ? O_TRUNC : 0));
            if (fd < 0) {
                if (errno == ENOENT) continue;  // gone meanwhile: look again
                return rc_from_errno(errno);
            }
            action = replace ? plat_rc(PLAT_FILE_TRUNCATED) : plat_rc(PLAT_FILE_EXISTED);
            if (replace && initial_size != 0 && ftruncate(fd, initial_size) != 0) {
                int e = errno;
                close(fd);
                return rc_from_errno(e);
            }
        } else {
            int e = errno;
            if (e == ENOTDIR) return PLAT_ERROR_PATH_NOT_FOUND;
            if (e != ENOENT) return rc_from_errno(e);
            plat_rc missing = missing_rc(r.host);
            if (missing == PLAT_ERROR_PATH_NOT_FOUND) return missing;
            if (if_new == 0) return PLAT_ERROR_OPEN_FAILED;
            fd = open(r.host, flags | O_CREAT | O_EXCL, create_mode);
            if (fd < 0) {
                if (errno == EEXIST) continue;  // made meanwhile: look again
                return errno == ENOENT ? plat_rc(PLAT_ERROR_PATH_NOT_FOUND) : rc_from_errno(errno);
            }
            action = PLAT_FILE_CREATED;
            if (initial_size != 0 && ftruncate(fd, initial_size) != 0) {
                int e2 = errno;
                close(fd);
                unlink(r.host);
                return rc_from_errno(e2);
            }
        }
        if (fstat(fd, &st) != 0) {
            int e = errno;
            close(fd);
            return rc_from_errno(e);
        }
        handle_record(fd, open_mode & 0xFFFF, st.st_dev, st.st_ino);
        *handle = static_cast<plat_handle>(fd);
        *action_taken = action;
        return PLAT_NO_ERROR;
    }
    return PLAT_ERROR_OPEN_FAILED;
}

PLAT_EXPORT plat_rc DosClose(plat_handle handle) {
    Lock lock(g_handle_lock);
    int fd = static_cast<int>(handle);
    if (fd < 0 || fcntl(fd, F_GETFD) < 0) return PLAT_ERROR_INVALID_HANDLE;
    handle_forget(fd);
    // The descriptor is gone even when close reports an interruption.
    if (close(fd) != 0 && errno != EINTR) return rc_from_errno(errno);
    return PLAT_NO_ERROR;
}

// An interrupted read or write is repeated: the callers see only completed
// transfers.
PLAT_EXPORT plat_rc DosRead(plat_handle handle, void *buffer, uint32_t count, uint32_t *actual) {
    if (actual == nullptr || (buffer == nullptr && count != 0)) return PLAT_ERROR_INVALID_PARAMETER;
    int fd = static_cast<int>(handle);
    if (fd < 0) return PLAT_ERROR_INVALID_HANDLE;
    for (;;) {
        ssize_t n = read(fd, buffer, count);
        if (n >= 0) {
            *actual = static_cast<uint32_t>(n);
            return PLAT_NO_ERROR;
        }
        if (errno == EINTR) continue;
        if (errno == EISDIR || errno == EBADF) {
            if (errno == EBADF && fcntl(fd, F_GETFD) >= 0) return PLAT_ERROR_ACCESS_DENIED;
            return rc_from_errno(errno);
        }
        return rc_from_errno(errno);
    }
}

namespace {
// Whether `count` bytes written at the handle's position (its end when it
// appends) leave the file within the largest size a 32-bit position gives.
bool within_file_limit(int fd, uint32_t count) {
    if (count == 0) return true;
    int fl = fcntl(fd, F_GETFL);
    off_t at;
    if (fl >= 0 && (fl & O_APPEND)) {
        struct stat st;
        at = fstat(fd, &st) == 0 ? st.st_size : -1;
    } else {
        at = lseek(fd, 0, SEEK_CUR);
    }
    if (at < 0) return true;  // the write itself reports the fault
    return static_cast<int64_t>(at) + count <= kLargestFileSize;
}
}  // namespace

// A write that stops early (a full disk, a signal after some bytes) reports
// success with the count written; the caller decides what a short count means.
// Writing to a pipe without a reader gives 109 instead of SIGPIPE.
PLAT_EXPORT plat_rc DosWrite(plat_handle handle, const void *buffer, uint32_t count, uint32_t *actual) {
    if (actual == nullptr || (buffer == nullptr && count != 0)) return PLAT_ERROR_INVALID_PARAMETER;
    int fd = static_cast<int>(handle);
    uint8_t type = 0;
    if (fd < 0 || !handle_type(fd, &type)) return PLAT_ERROR_INVALID_HANDLE;
    sigset_t pipe_set, old_set;
    bool guard = type == PLAT_HANDTYPE_PIPE;
    bool was_pending = false;
    if (guard) {
        sigemptyset(&pipe_set);
        sigaddset(&pipe_set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
        sigset_t pending;
        sigpending(&pending);
        was_pending = sigismember(&pending, SIGPIPE);
    }
    if (type == PLAT_HANDTYPE_FILE && !within_file_limit(fd, count)) {
        // Past the largest size a 32-bit position expresses: nothing is
        // written, as when the disk is full.
        if (guard) pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
        *actual = 0;
        return PLAT_NO_ERROR;
    }
    const char *p = static_cast<const char *>(buffer);
    uint32_t done = 0;
    plat_rc rc = PLAT_NO_ERROR;
    while (done < count || count == 0) {
        ssize_t n = write(fd, p + done, count - done);
        if (n < 0) {
            int e = errno;
            if (e == EINTR) continue;
            if (e == EPIPE && guard && !was_pending) {
                struct timespec zero = {0, 0};
                sigtimedwait(&pipe_set, nullptr, &zero);
            }
            if (done == 0 && e != ENOSPC && e != EFBIG && e != EDQUOT) {
                rc = e == EBADF && fcntl(fd, F_GETFD) >= 0 ? plat_rc(PLAT_ERROR_ACCESS_DENIED) : rc_from_errno(e);
            }
            break;
        }
        done += static_cast<uint32_t>(n);
        if (n == 0 || count == 0) break;
    }
    if (guard) pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
    if (rc == 0) *actual = done;
    return rc;
}

PLAT_EXPORT plat_rc DosSetFilePtr(plat_handle handle, int32_t offset, uint32_t origin, uint32_t *new_position) {
    int fd = static_cast<int>(handle);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return PLAT_ERROR_INVALID_HANDLE;
    if (origin > PLAT_FILE_END) return PLAT_ERROR_INVALID_FUNCTION;
    // Linux lets one seek on /dev/null and on many devices; the system does not.
    if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode) && !S_ISDIR(st.st_mode)) return PLAT_ERROR_SEEK_ON_DEVICE;
    int64_t base = 0;
    if (origin == PLAT_FILE_CURRENT) {
        off_t cur = lseek(fd, 0, SEEK_CUR);
        if (cur < 0) return rc_from_errno(errno);
        base = cur;
    } else if (origin == PLAT_FILE_END) {
        base = st.st_size;
    }
    int64_t target = base + offset;
    if (target < 0) return PLAT_ERROR_NEGATIVE_SEEK;
    if (target > kLargestFileSize) return PLAT_ERROR_INVALID_PARAMETER;
    if (lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) return rc_from_errno(errno);
    if (new_position != nullptr) *new_position = static_cast<uint32_t>(target);
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosSetFileSize(plat_handle handle, uint32_t size) {
    int fd = static_cast<int>(handle);
    int fl = fd < 0 ? -1 : fcntl(fd, F_GETFL);
    if (fl < 0) return PLAT_ERROR_INVALID_HANDLE;
    if ((fl & O_ACCMODE) == O_RDONLY) return PLAT_ERROR_ACCESS_DENIED;
    if (size > kLargestFileSize) return PLAT_ERROR_DISK_FULL;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (errno == EINVAL) return PLAT_ERROR_ACCESS_DENIED;  // not a regular file
        return rc_from_errno(errno);
    }
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosQueryFileInfo(plat_handle handle, uint32_t level, void *buffer, uint32_t size) {
    int fd = static_cast<int>(handle);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return PLAT_ERROR_INVALID_HANDLE;
    if (level != PLAT_FIL_STANDARD) return PLAT_ERROR_INVALID_LEVEL;
    if (buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (size < sizeof(plat_filestatus3)) return PLAT_ERROR_BUFFER_OVERFLOW;
    fill_status(st, static_cast<plat_filestatus3 *>(buffer));
    return PLAT_NO_ERROR;
}

// Sets the last-access and last-write times (zero words leave one unchanged);
// the size and attribute fields are not applied.
PLAT_EXPORT plat_rc DosSetFileInfo(plat_handle handle, uint32_t level, const void *buffer, uint32_t size) {
    int fd = static_cast<int>(handle);
    if (fd < 0 || fcntl(fd, F_GETFD) < 0) return PLAT_ERROR_INVALID_HANDLE;
    if (level != PLAT_FIL_STANDARD) return PLAT_ERROR_INVALID_LEVEL;
    if (buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (size < sizeof(plat_filestatus3)) return PLAT_ERROR_BUFFER_OVERFLOW;
    return set_times(fd, nullptr, static_cast<const plat_filestatus3 *>(buffer));
}

PLAT_EXPORT plat_rc DosDupHandle(plat_handle handle, plat_handle *new_handle) {
    if (new_handle == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    int fd = static_cast<int>(handle);
    Lock lock(g_handle_lock);
    if (fd < 0 || fcntl(fd, F_GETFD) < 0) return PLAT_ERROR_INVALID_HANDLE;
    int to;
    if (*new_handle == 0xFFFFFFFFu) {
        to = fcntl(fd, F_DUPFD, 0);
        if (to < 0) return rc_from_errno(errno);
    } else {
        int target = static_cast<int>(*new_handle);
        if (target < 0) return PLAT_ERROR_INVALID_TARGET_HANDLE;
        if (target == fd) return PLAT_NO_ERROR;
        do {
            to = dup2(fd, target);
        } while (to < 0 && errno == EINTR);
        if (to < 0) return errno == EBADF ? plat_rc(PLAT_ERROR_INVALID_TARGET_HANDLE) : rc_from_errno(errno);
    }
    handle_copy(fd, to);
    *new_handle = static_cast<plat_handle>(to);
    return PLAT_NO_ERROR;
}

// Device attribute words: 0x8000 character device, with 0x0001 and 0x0002 for
// a terminal (standard input and output device) and 0x0004 for the null device.
PLAT_EXPORT plat_rc DosQueryHType(plat_handle handle, uint32_t *type, uint32_t *device_attr) {
    int fd = static_cast<int>(handle);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return PLAT_ERROR_INVALID_HANDLE;
    if (type == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t t = type_of(st), attr = 0;
    if (t == PLAT_HANDTYPE_DEVICE) {
        attr = 0x8000;
        if (S_ISCHR(st.st_mode) && major(st.st_rdev) == 1 && minor(st.st_rdev) == 3) attr |= 0x0004;
        if (isatty(fd)) attr |= 0x0003;
    }
    *type = t;
    if (device_attr != nullptr) *device_attr = attr;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosQueryFHState(plat_handle handle, uint32_t *mode) {
    if (mode == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    int fd = static_cast<int>(handle);
    Lock lock(g_handle_lock);
    int fdflags = fd < 0 ? -1 : fcntl(fd, F_GETFD);
    if (fdflags < 0) return PLAT_ERROR_INVALID_HANDLE;
    HandleEntry h;
    uint32_t m = handle_get(fd, &h) ? h.mode : derived_mode(fcntl(fd, F_GETFL));
    m &= ~static_cast<uint32_t>(PLAT_OPEN_FLAGS_NOINHERIT);
    if (fdflags & FD_CLOEXEC) m |= PLAT_OPEN_FLAGS_NOINHERIT;
    *mode = m;
    return PLAT_NO_ERROR;
}

// Only the inheritance, fail-on-error, write-through and no-cache bits can
// change; the others are ignored.  Write-through is remembered but Linux
// cannot switch O_DSYNC on an open descriptor.
PLAT_EXPORT plat_rc DosSetFHState(plat_handle handle, uint32_t mode) {
    int fd = static_cast<int>(handle);
    Lock lock(g_handle_lock);
    int fdflags = fd < 0 ? -1 : fcntl(fd, F_GETFD);
    if (fdflags < 0) return PLAT_ERROR_INVALID_HANDLE;
    int want = (mode & PLAT_OPEN_FLAGS_NOINHERIT) ? (fdflags | FD_CLOEXEC) : (fdflags & ~FD_CLOEXEC);
    if (want != fdflags && fcntl(fd, F_SETFD, want) != 0) return rc_from_errno(errno);
    const uint32_t changeable = PLAT_OPEN_FLAGS_NOINHERIT | PLAT_OPEN_FLAGS_FAIL_ON_ERROR |
                                PLAT_OPEN_FLAGS_WRITE_THROUGH | PLAT_OPEN_FLAGS_NO_CACHE;
    if (fd < g_handle_capacity && g_handles[fd].in_use)
        g_handles[fd].mode = (g_handles[fd].mode & ~changeable) | (mode & changeable);
    return PLAT_NO_ERROR;
}

// 0xFFFF commits the buffers of every file.
PLAT_EXPORT plat_rc DosResetBuffer(plat_handle handle) {
    if (handle == 0xFFFFu) {
        sync();
        return PLAT_NO_ERROR;
    }
    int fd = static_cast<int>(handle);
    if (fd < 0 || fcntl(fd, F_GETFD) < 0) return PLAT_ERROR_INVALID_HANDLE;
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return rc_from_errno(errno);
    return PLAT_NO_ERROR;
}

// The handle limit is the soft RLIMIT_NOFILE; it cannot pass the hard limit.
PLAT_EXPORT plat_rc DosSetRelMaxFH(int32_t *relative, uint32_t *current_max) {
    if (relative == nullptr || current_max == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    struct rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return rc_from_errno(errno);
    int64_t want = static_cast<int64_t>(rl.rlim_cur) + *relative;
    if (*relative != 0) {
        if (want < 20) want = 20;
        if (rl.rlim_max != RLIM_INFINITY && want > static_cast<int64_t>(rl.rlim_max)) want = static_cast<int64_t>(rl.rlim_max);
        rl.rlim_cur = static_cast<rlim_t>(want);
        if (setrlimit(RLIMIT_NOFILE, &rl) != 0) return rc_from_errno(errno);
        getrlimit(RLIMIT_NOFILE, &rl);
    }
    *current_max = rl.rlim_cur > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(rl.rlim_cur);
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosSetMaxFH(uint32_t count) {
    struct rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0) return rc_from_errno(errno);
    if (count < 20) return PLAT_ERROR_INVALID_PARAMETER;
    if (rl.rlim_max != RLIM_INFINITY && count > rl.rlim_max) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    rl.rlim_cur = count;
    if (setrlimit(RLIMIT_NOFILE, &rl) != 0) return rc_from_errno(errno);
    return PLAT_NO_ERROR;
}
