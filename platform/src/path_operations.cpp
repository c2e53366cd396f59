// The path operations: information, delete, copy, move, directories, and
// the search of a path list.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {

namespace {

// stat of a resolved name, with the missing-file codes told apart.
plat_rc stat_path(const Resolved &r, struct stat *st) {
    // stat follows a symbolic link, so the record describes what the link points to, and a link
    // that leads nowhere counts as missing.
    if (stat(r.host, st) == 0) return PLAT_NO_ERROR;
    int e = errno;
    // The host gives ENOENT both for a missing last name and for a missing directory above it,
    // which is why the path goes along to missing_rc.
    if (e == ENOENT) return missing_rc(r.host);
    return rc_from_errno(e);
}

// Finds the file by device and inode, not by name, so a handle opened through another path or hard
// link to the same file counts too.
plat_rc denied_by_open(const struct stat &st) {
    handle_lock();
    bool busy = open_with_deny_mode(st.st_dev, st.st_ino);
    handle_unlock();
    return busy ? plat_rc(PLAT_ERROR_SHARING_VIOLATION) : plat_rc(PLAT_NO_ERROR);
}

}  // namespace

}  // namespace vrxplat

using namespace vrxplat;

// The full-name level is answered from the resolved name alone, so the file need not exist; the
// standard level needs the host's record of it.
PLAT_EXPORT plat_rc DosQueryPathInfo(const char *path, uint32_t level, void *buffer, uint32_t size) {
    if (level != PLAT_FIL_STANDARD && level != PLAT_FIL_QUERYFULLNAME) return PLAT_ERROR_INVALID_LEVEL;
    if (buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    Resolved r;
    // Wildcards pass only where the answer is text. For a file record, a '*' or '?' makes resolve
    // report an invalid name.
    plat_rc rc = resolve(path, &r, level == PLAT_FIL_QUERYFULLNAME ? kAllowWildcards : 0);
    if (rc != 0) return rc;
    if (level == PLAT_FIL_QUERYFULLNAME)
        return copy_out(static_cast<char *>(buffer), size, r.name) ? plat_rc(PLAT_NO_ERROR) : plat_rc(PLAT_ERROR_BUFFER_OVERFLOW);
    if (size < sizeof(plat_filestatus3)) return PLAT_ERROR_BUFFER_OVERFLOW;
    struct stat st;
    rc = stat_path(r, &st);
    if (rc != 0) return rc;
    fill_status(st, static_cast<plat_filestatus3 *>(buffer));
    return PLAT_NO_ERROR;
}

namespace vrxplat {
// Sets the times of a file from a level-1 record; zero date and time words
// leave a time unchanged.  Shared with DosSetFileInfo.
plat_rc set_times(int fd, const char *host, const plat_filestatus3 *fs) {
    // The host calls expect the access time in slot 0 and the write time in slot 1. Both start as
    // UTIME_OMIT, so a time that unpack_time turns down stays as it is on disk.
    struct timespec ts[2];
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_nsec = UTIME_OMIT;
    time_t t;
    if (unpack_time(fs->date_last_access, fs->time_last_access, &t)) {
        ts[0].tv_sec = t;
        ts[0].tv_nsec = 0;
    }
    if (unpack_time(fs->date_last_write, fs->time_last_write, &t)) {
        ts[1].tv_sec = t;
        ts[1].tv_nsec = 0;
    }
    // With neither time given the host is not called, so a change of attributes alone cannot fail
    // here.
    if (ts[0].tv_nsec == UTIME_OMIT && ts[1].tv_nsec == UTIME_OMIT) return PLAT_NO_ERROR;
    // A path takes precedence over the descriptor: DosSetPathInfo passes -1 with a path, and a
    // null host selects fd.
    int r = host ? utimensat(AT_FDCWD, host, ts, 0) : futimens(fd, ts);
    return r == 0 ? plat_rc(PLAT_NO_ERROR) : rc_from_errno(errno);
}
}  // namespace vrxplat

PLAT_EXPORT plat_rc DosSetPathInfo(const char *path, uint32_t level, const void *buffer, uint32_t size,
                                   uint32_t flags) {
    (void)flags;  // write-through of the change: the host writes the inode anyway
    if (level != PLAT_FIL_STANDARD) return PLAT_ERROR_INVALID_LEVEL;
    if (buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (size < sizeof(plat_filestatus3)) return PLAT_ERROR_BUFFER_OVERFLOW;
    Resolved r;
    plat_rc rc = resolve(path, &r);
    if (rc != 0) return rc;
    struct stat st;
    // The current mode is the base of the new one, and a missing file is reported before anything
    // is changed.
    rc = stat_path(r, &st);
    if (rc != 0) return rc;
    const plat_filestatus3 *fs = static_cast<const plat_filestatus3 *>(buffer);
    // Read-only is the absence of every write bit; clearing it gives back the
    // write bits that the umask allows.
    mode_t mode = st.st_mode & 07777;
    if (fs->attributes & PLAT_FILE_READONLY) {
        mode &= ~static_cast<mode_t>(0222);
    } else if ((mode & 0222) == 0) {
        // The umask can be read only by setting it, so it is set and put back at once. With mode
        // 0444 and umask 022, 0222 & ~022 adds 0200 and the result is 0644.
        mode_t mask = umask(022);
        umask(mask);
        mode |= 0222 & ~mask;
        // Even a umask that masks every write bit leaves the owner's, or else the file would stay
        // read-only after the attribute was cleared.
        mode |= S_IWUSR;
    }
    // An unchanged mode skips chmod. When chmod fails the times are not touched; when set_times
    // fails the new mode stays.
    if (mode != (st.st_mode & 07777) && chmod(r.host, mode) != 0) return rc_from_errno(errno);
    return set_times(-1, r.host, fs);
}

PLAT_EXPORT plat_rc DosDelete(const char *path) {
    Resolved r;
    plat_rc rc = resolve(path, &r);
    if (rc != 0) return rc;
    struct stat st;
    // lstat, because unlink removes a link and not its target; a link that leads nowhere can thus
    // be deleted too.
    if (lstat(r.host, &st) != 0) return errno == ENOENT ? missing_rc(r.host) : rc_from_errno(errno);
    if (S_ISDIR(st.st_mode)) return PLAT_ERROR_ACCESS_DENIED;
    // A read-only file is not deleted, whoever asks: the attribute has to be
    // cleared first.
    if (S_ISREG(st.st_mode) && (attributes_of(st) & PLAT_FILE_READONLY)) return PLAT_ERROR_ACCESS_DENIED;
    // The host unlinks an open file without complaint, so a deny mode has effect only through this
    // question.
    rc = denied_by_open(st);
    if (rc != 0) return rc;
    if (unlink(r.host) != 0) return rc_from_errno(errno);
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosForceDelete(const char *path) {
    // Nothing keeps deleted files for recovery here: the same as DosDelete.
    return DosDelete(path);
}

namespace {

// Copies the bytes of one file. st is the source's record and supplies the mode of a new target
// and the times of a full copy. After an error the target keeps what was written so far.
plat_rc copy_file(const char *from, const char *to, bool append, const struct stat &st) {
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return rc_from_errno(errno);
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    // The mode counts only when the file is created, and the umask cuts it; an existing target
    // keeps its own. A source with mode 0444 still works, as the mode does not bind the descriptor
    // that creates the file.
    int out = open(to, flags, st.st_mode & 0777);
    if (out < 0) {
        int e = errno;
        close(in);
        return e == ENOENT ? missing_rc(to) : rc_from_errno(e);
    }
    static const size_t kChunk = 65536;
    char *buf = static_cast<char *>(malloc(kChunk));
    // A failed allocation only sets rc: the loop is skipped and the common end closes both
    // descriptors.
    plat_rc rc = buf ? plat_rc(PLAT_NO_ERROR) : plat_rc(PLAT_ERROR_NOT_ENOUGH_MEMORY);
    while (rc == 0) {
        ssize_t n = read(in, buf, kChunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            rc = rc_from_errno(errno);
            break;
        }
        if (n == 0) break;
        // write may take less than it was given. If 40000 of 65536 bytes go out, the next round
        // writes the remaining 25536 from buf + 40000.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            // A write of 0 bytes would repeat without end, so it counts as a full disk. The break
            // leaves the inner loop, and rc then ends the outer one.
            if (w <= 0) {
                rc = w < 0 ? rc_from_errno(errno) : plat_rc(PLAT_ERROR_DISK_FULL);
                break;
            }
            done += w;
        }
    }
    free(buf);
    // The times are set after the last write, which would change them again. An appended target
    // keeps the time of the writing, and a failure to set times does not fail the copy.
    if (rc == 0 && !append) {
        struct timespec ts[2] = {st.st_atim, st.st_mtim};
        futimens(out, ts);
    }
    close(in);
    // Some file systems report a failed write only at close, so its result counts unless an
    // earlier error is already held.
    if (close(out) != 0 && rc == 0) rc = rc_from_errno(errno);
    return rc;
}

// Copies a file directly, or makes the directory and calls itself for each entry. The first error
// ends the walk, and what was copied by then stays.
plat_rc copy_tree(const char *from, const char *to, uint32_t option, int depth) {
    struct stat st;
    if (stat(from, &st) != 0) return rc_from_errno(errno);
    if (!S_ISDIR(st.st_mode)) {
        struct stat tst;
        bool exists = stat(to, &tst) == 0;
        if (exists && S_ISDIR(tst.st_mode)) return PLAT_ERROR_ACCESS_DENIED;
        if (exists && (option & 3) == 0) return PLAT_ERROR_ACCESS_DENIED;
        if (exists && S_ISREG(tst.st_mode) && (attributes_of(tst) & PLAT_FILE_READONLY)) return PLAT_ERROR_ACCESS_DENIED;
        // The append bit wins when both bits are set: option 3 on an existing file appends.
        return copy_file(from, to, exists && (option & 2), st);
    }
    // The start is depth 0, so directories down to depth 64 are copied. The limit also ends a walk
    // that a symbolic link leads round in a circle.
    if (depth > 64) return PLAT_ERROR_FILENAME_EXCED_RANGE;
    // A directory that exists already is not an error: the source's entries are merged into it.
    if (mkdir(to, st.st_mode & 0777) != 0 && errno != EEXIST) return rc_from_errno(errno);
    DIR *d = opendir(from);
    if (d == nullptr) return rc_from_errno(errno);
    plat_rc rc = PLAT_NO_ERROR;
    // Two path buffers for each level of the recursion would weigh on the stack, so they come from
    // the heap.
    char *a = static_cast<char *>(malloc(kHostPathMax));
    char *b = static_cast<char *>(malloc(kHostPathMax));
    if (a == nullptr || b == nullptr) rc = PLAT_ERROR_NOT_ENOUGH_MEMORY;
    for (struct dirent *e; rc == 0 && (e = readdir(d)) != nullptr;) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        // snprintf returns the length it needed, so a value that reaches the buffer's size means a
        // cut-off path.
        if (snprintf(a, kHostPathMax, "%s/%s", from, e->d_name) >= kHostPathMax ||
            snprintf(b, kHostPathMax, "%s/%s", to, e->d_name) >= kHostPathMax) {
            rc = PLAT_ERROR_FILENAME_EXCED_RANGE;
            break;
        }
        rc = copy_tree(a, b, option, depth + 1);
    }
    free(a);
    free(b);
    closedir(d);
    return rc;
}

}  // namespace

// option: 1 replaces an existing target, 2 appends to it.  A directory is
// copied with everything below it.  Without either bit an existing target
// file gives access denied.
PLAT_EXPORT plat_rc DosCopy(const char *source, const char *target, uint32_t option) {
    Resolved from, to;
    plat_rc rc = resolve(source, &from);
    if (rc != 0) return rc;
    rc = resolve(target, &to);
    if (rc != 0) return rc;
    struct stat st;
    rc = stat_path(from, &st);
    if (rc != 0) return rc;
    struct stat tst;
    if (!S_ISDIR(st.st_mode) && stat(to.host, &tst) == 0 && S_ISDIR(tst.st_mode)) {
        // Into an existing directory, under the source's own name.
        const char *base = strrchr(from.host, '/');
        size_t tl = strlen(to.host);
        // base starts with its '/', and the 1 is for the terminator.
        if (tl + strlen(base) + 1 > sizeof to.host) return PLAT_ERROR_FILENAME_EXCED_RANGE;
        // A length of 1 is the host root "/". Its slash is overwritten by the one in base, which
        // gives "/a.txt" and not "//a.txt".
        if (tl == 1) tl = 0;
        memcpy(to.host + tl, base, strlen(base) + 1);
    }
    // Compared after the name was completed, so a copy into the file's own directory is refused as
    // well; opening the target would cut the source to nothing before it was read.
    if (strcmp(from.host, to.host) == 0) return PLAT_ERROR_ACCESS_DENIED;
    if (stat(to.host, &tst) == 0 && !S_ISDIR(tst.st_mode)) {
        rc = denied_by_open(tst);
        if (rc != 0) return rc;
    }
    return copy_tree(from.host, to.host, option, 0);
}

// Renames a file or directory on one drive; an existing target is not
// replaced (access denied).
PLAT_EXPORT plat_rc DosMove(const char *old_name, const char *new_name) {
    Resolved from, to;
    plat_rc rc = resolve(old_name, &from);
    if (rc != 0) return rc;
    rc = resolve(new_name, &to);
    if (rc != 0) return rc;
    // The drive letters are compared, not the host devices; a rename across host file systems
    // under one letter fails later through errno.
    if (from.drive != to.drive) return PLAT_ERROR_NOT_SAME_DEVICE;
    struct stat st;
    if (lstat(from.host, &st) != 0) return errno == ENOENT ? missing_rc(from.host) : rc_from_errno(errno);
    if (!S_ISDIR(st.st_mode)) {
        rc = denied_by_open(st);
        if (rc != 0) return rc;
    }
    // The host checks for a target and renames in one step, so a target made at the last moment is
    // not replaced.
    if (renameat2(AT_FDCWD, from.host, AT_FDCWD, to.host, RENAME_NOREPLACE) == 0) return PLAT_NO_ERROR;
    int e = errno;
    // EINVAL also comes from moving a directory below itself; the plain rename then fails the same
    // way and its code is returned.
    if (e == EINVAL || e == ENOSYS) {
        // A file system without the no-replace rename: check, then rename.
        struct stat tst;
        if (lstat(to.host, &tst) == 0) return PLAT_ERROR_ACCESS_DENIED;
        if (rename(from.host, to.host) == 0) return PLAT_NO_ERROR;
        e = errno;
    }
    if (e == EEXIST || e == ENOTEMPTY) return PLAT_ERROR_ACCESS_DENIED;
    // The source was found above, so the missing part is looked for on the target's side.
    if (e == ENOENT) return missing_rc(to.host);
    return rc_from_errno(e);
}

PLAT_EXPORT plat_rc DosCreateDir(const char *path, void *ea_buffer) {
    (void)ea_buffer;  // extended attributes are not kept
    Resolved r;
    plat_rc rc = resolve(path, &r);
    if (rc != 0) return rc;
    // Makes the last component only; a missing parent gives path not found. The umask cuts the
    // mode.
    if (mkdir(r.host, 0777) == 0) return PLAT_NO_ERROR;
    int e = errno;
    if (e == EEXIST) return PLAT_ERROR_ACCESS_DENIED;
    if (e == ENOENT) return PLAT_ERROR_PATH_NOT_FOUND;
    return rc_from_errno(e);
}

PLAT_EXPORT plat_rc DosDeleteDir(const char *path) {
    Resolved r;
    plat_rc rc = resolve(path, &r);
    if (rc != 0) return rc;
    struct stat st;
    if (lstat(r.host, &st) != 0) return errno == ENOENT ? plat_rc(PLAT_ERROR_PATH_NOT_FOUND) : rc_from_errno(errno);
    if (!S_ISDIR(st.st_mode)) return PLAT_ERROR_ACCESS_DENIED;
    // Asked before rmdir, since the current directories live in the drive table, which the host
    // knows nothing of.
    if (is_current_directory(r)) return PLAT_ERROR_CURRENT_DIRECTORY;
    if (rmdir(r.host) == 0) return PLAT_NO_ERROR;
    int e = errno;
    if (e == ENOTEMPTY || e == EEXIST || e == EBUSY) return PLAT_ERROR_ACCESS_DENIED;
    return rc_from_errno(e);
}

// control 1: the current directory first; 2: path_or_var names an
// environment variable that holds the list.  The answer is the full name.
PLAT_EXPORT plat_rc DosSearchPath(uint32_t control, const char *path_or_var, const char *name,
                                  char *buffer, uint32_t size) {
    if (name == nullptr || path_or_var == nullptr || buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    if (control & ~7u) return PLAT_ERROR_INVALID_PARAMETER;
    const char *list = path_or_var;
    if (control & PLAT_SEARCH_ENVIRONMENT) {
        list = captured_env(path_or_var);
        if (list == nullptr) return PLAT_ERROR_ENVVAR_NOT_FOUND;
    }
    Resolved r;
    char candidate[kMaxPath * 2 + 4];
    struct stat st;
    // A name with a drive or directory of its own is tried once as it stands and is not combined
    // with the list.
    bool has_dir = strchr(name, '\\') || strchr(name, '/') || strchr(name, ':');
    if ((control & PLAT_SEARCH_CUR_DIRECTORY) || has_dir) {
        if (resolve(name, &r) == 0 && stat(r.host, &st) == 0)
            return copy_out(buffer, size, r.name) ? plat_rc(PLAT_NO_ERROR) : plat_rc(PLAT_ERROR_BUFFER_OVERFLOW);
        if (has_dir) return PLAT_ERROR_FILE_NOT_FOUND;
    }
    // Entries are separated by ';', and also by ':' where it is not a drive's
    // colon (second character of an entry), so that a host list such as
    // "/usr/local/bin:/usr/bin" is searched entry by entry too.
    const char *p = list;
    while (*p != 0) {
        // In "C:\a:D:\b" the colon at offset 1 belongs to the drive and the one at offset 4 ends
        // the entry, so n is 4 and the next entry starts at "D:".
        const char *end = p;
        while (*end != 0 && *end != ';' && !(*end == ':' && end - p != 1)) ++end;
        if (*end == 0) end = nullptr;
        size_t n = end ? static_cast<size_t>(end - p) : strlen(p);
        // Empty entries, and entries too long to join with the name, are passed over without
        // ending the search. The 2 leaves room for a separator and the terminator.
        if (n > 0 && n + strlen(name) + 2 < sizeof candidate) {
            memcpy(candidate, p, n);
            size_t at = n;
            // An entry such as "C:\" already ends in a separator and gets no second one; n > 0
            // makes the look at the last character valid.
            if (!is_sep(candidate[at - 1])) candidate[at++] = '\\';
            strcpy(candidate + at, name);
            if (resolve(candidate, &r) == 0 && stat(r.host, &st) == 0)
                return copy_out(buffer, size, r.name) ? plat_rc(PLAT_NO_ERROR) : plat_rc(PLAT_ERROR_BUFFER_OVERFLOW);
        }
        if (end == nullptr) break;
        p = end + 1;
    }
    return PLAT_ERROR_FILE_NOT_FOUND;
}
