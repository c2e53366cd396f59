// System names over the host's file system: the drive table, the current
// drive and the current directory of each drive, name resolution, and the
// path operations (information, delete, copy, move, directories, search).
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

// Host root of each drive (index 1 for A:), null when the drive is not
// mapped.  A root never ends with '/' except the host root itself.
char *g_roots[27];
// Current directory of each drive in system form without the drive and the
// leading backslash ("" at the root).
char *g_current[27];
// Drives are numbered from 1 for A:, so this starts as C:; init_drives sets it again from the
// host's working directory.
uint32_t g_current_drive = 3;
// Guards the current directories and the current drive. It is not recursive: code that holds it
// must not call resolve or is_current_directory, which take it themselves. init_drives writes the
// tables without it and so has to run before other threads use names.
pthread_mutex_t g_path_lock = PTHREAD_MUTEX_INITIALIZER;

// Copies n bytes and adds the terminator, so s may be a piece of a longer string. The caller owns
// the result; null means no memory.
char *dup_string(const char *s, size_t n) {
    char *p = static_cast<char *>(malloc(n + 1));
    if (p == nullptr) return nullptr;
    memcpy(p, s, n);
    p[n] = 0;
    return p;
}

// Maps a drive to the first n bytes of root. "/home/" is stored as "/home", while "/" stays
// because the last character is never cut. An empty or relative root leaves the earlier mapping in
// force.
void set_root(uint32_t drive, const char *root, size_t n) {
    while (n > 1 && root[n - 1] == '/') --n;
    if (n == 0 || root[0] != '/') return;  // only absolute host directories
    // A pointer that drive_root gave out for this drive is no longer valid after this.
    free(g_roots[drive]);
    g_roots[drive] = dup_string(root, n);
    // The old current directory belonged to the old root, so the drive starts again at its root.
    free(g_current[drive]);
    g_current[drive] = dup_string("", 0);
}

// Where the host directory HOST lies in the drive table: the drive whose root
// is the longest prefix of it (C: first among equals), and the rest in system
// form.  False when no root contains it.
bool host_to_drive(const char *host, uint32_t *drive, char *rest, size_t rest_size) {
    // Drive numbers start at 1, so 0 stands for no match yet.
    uint32_t best = 0;
    size_t best_len = 0;
    for (uint32_t d = 1; d <= 26; ++d) {
        const char *r = g_roots[d];
        if (r == nullptr) continue;
        // The host root counts as length 0, so that the next test finds the path's leading '/'
        // right behind the prefix, as it does for the other roots.
        size_t n = strcmp(r, "/") == 0 ? 0 : strlen(r);
        // The prefix has to end where a component ends: "/home" holds "/home" and "/home/x" but
        // not "/homework".
        if (strncmp(host, r, n) != 0 || (host[n] != '/' && host[n] != 0)) continue;
        // With C: on "/" and D: on "/home", "/home/x" first matches C: with length 0 and then D:
        // with length 5, which wins. Between equal roots the lowest letter stays, unless C: is one
        // of them.
        if (best == 0 || n > best_len || (n == best_len && d == 3)) {
            best = d;
            best_len = n;
        }
    }
    if (best == 0) return false;
    const char *p = host + best_len;
    while (*p == '/') ++p;
    size_t len = strlen(p);
    while (len > 0 && p[len - 1] == '/') --len;
    // Leaves room for the terminator. *drive has not been written at this point, so a false return
    // leaves it alone.
    if (len >= rest_size) return false;
    // Under the root "/home", "/home/x/y" becomes "x\y", the form that g_current holds.
    for (size_t i = 0; i < len; ++i) rest[i] = p[i] == '/' ? '\\' : p[i];
    rest[len] = 0;
    *drive = best;
    return true;
}

// Tells whether a character is barred from a component. A ':' is barred since resolve has already
// stepped over the drive's own colon.
bool invalid_char(char c, unsigned options) {
    // Without the unsigned value, bytes from 0x80 up, as in UTF-8 names, could be negative and be
    // taken for control characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20) return true;
    switch (c) {
    case '<': case '>': case '|': case '"': case ':': return true;
    case '*': case '?': return (options & kAllowWildcards) == 0;
    default: return false;
    }
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

}  // namespace

// Fills the drive table, then derives the current drive and directory from the host. The roots
// must be complete before the working directory is looked up in them.
void init_drives(char **envp) {
    // C: is the host root by default. It is set first so that an entry for C in the variable can
    // replace it.
    set_root(3, "/", 1);
    const char *spec = nullptr;
    if (envp != nullptr)
        for (char **e = envp; *e != nullptr; ++e)
            if (strncmp(*e, "VRXPLAT_DRIVES=", 15) == 0) spec = *e + 15;
    // "D=/tmp/x;E=/home": a letter, '=', an absolute host directory.
    while (spec != nullptr && *spec != 0) {
        const char *end = strchr(spec, ';');
        size_t n = end ? static_cast<size_t>(end - spec) : strlen(spec);
        // The shortest item is a letter, '=' and one character. Items of another form are skipped,
        // and the ones after them still count.
        if (n >= 3 && spec[1] == '=') {
            char letter = spec[0];
            if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
            // For "D=/tmp/x" the letter gives drive 4, and the root is the 6 bytes after the '='.
            if (letter >= 'A' && letter <= 'Z') set_root(static_cast<uint32_t>(letter - 'A' + 1), spec + 2, n - 2);
        }
        spec = end ? end + 1 : nullptr;
    }
    // The host's working directory becomes the current directory of the drive
    // that holds it, and that drive the current drive.
    char cwd[kHostPathMax];
    char rest[kMaxPath + 8];
    uint32_t drive = 0;
    // This fails when no root holds the working directory, for example after C: was mapped
    // elsewhere; the current drive is then C: at its root.
    if (getcwd(cwd, sizeof cwd) != nullptr && host_to_drive(cwd, &drive, rest, sizeof rest)) {
        free(g_current[drive]);
        g_current[drive] = dup_string(rest, strlen(rest));
        g_current_drive = drive;
    } else if (g_roots[3] != nullptr) {
        g_current_drive = 3;
    } else {
        // Without C: the lowest mapped letter becomes current.
        for (uint32_t d = 1; d <= 26; ++d)
            if (g_roots[d] != nullptr) {
                g_current_drive = d;
                break;
            }
    }
}

// Gives null both for an unmapped drive and for a number outside 1 to 26, so callers need no range
// check of their own. The string belongs to the table.
const char *drive_root(uint32_t drive) { return drive >= 1 && drive <= 26 ? g_roots[drive] : nullptr; }

// Turns a name into the full system name and the matching host path by text alone: the disk is not
// asked, and the file need not exist. The name is built up component by component, then the
// drive's root replaces its first three characters. After an error, out may be partly filled.
plat_rc resolve(const char *name, Resolved *out, unsigned options) {
    if (name == nullptr || *name == 0) return PLAT_ERROR_INVALID_NAME;
    // Held to the end, because DosSetCurrentDir frees the string that is copied from g_current
    // below.
    Lock lock(g_path_lock);
    const char *p = name;
    uint32_t drive = g_current_drive;
    if (p[0] != 0 && p[1] == ':') {
        char letter = p[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
        if (letter < 'A' || letter > 'Z') return PLAT_ERROR_INVALID_NAME;
        drive = static_cast<uint32_t>(letter - 'A' + 1);
        p += 2;
    }
    const char *root = drive_root(drive);
    if (root == nullptr) return PLAT_ERROR_INVALID_DRIVE;
    char *n = out->name;
    n[0] = static_cast<char>('A' + drive - 1);
    n[1] = ':';
    n[2] = '\\';
    n[3] = 0;
    // The length of "C:\". Below, len > 3 asks whether there is a component yet.
    size_t len = 3;
    const size_t cap = sizeof out->name;
    // A name without a leading separator starts in the current directory of its drive, even when
    // that is not the current drive: "D:x" is relative and "D:\x" is not. A bare "D:" gives that
    // directory itself.
    if (!is_sep(*p)) {
        const char *cur = g_current[drive] ? g_current[drive] : "";
        size_t cl = strlen(cur);
        if (len + cl >= cap) return PLAT_ERROR_FILENAME_EXCED_RANGE;
        // The extra byte is the terminator.
        memcpy(n + len, cur, cl + 1);
        len += cl;
    }
    // Runs of separators count as one, and trailing ones vanish, so the finished name ends in a
    // backslash only at the root.
    while (*p != 0) {
        while (is_sep(*p)) ++p;
        if (*p == 0) break;
        const char *start = p;
        while (*p != 0 && !is_sep(*p)) {
            if (invalid_char(*p, options)) return PLAT_ERROR_INVALID_NAME;
            ++p;
        }
        size_t cl = static_cast<size_t>(p - start);
        if (cl > kMaxComponent) return PLAT_ERROR_FILENAME_EXCED_RANGE;
        if (cl == 1 && start[0] == '.') continue;
        if (cl == 2 && start[0] == '.' && start[1] == '.') {
            // Up one level, but never above the drive's root.
            while (len > 3 && n[len - 1] != '\\') --len;
            // From "C:\a\b" the loop stops at length 5, behind the second backslash, and this
            // drops the backslash to leave "C:\a". From "C:\a" it stops at 3, where the root's
            // backslash has to stay.
            if (len > 3) --len;
            n[len] = 0;
            continue;
        }
        // The root already ends in a backslash, so a separator is counted only from the second
        // component on. The terminator is not in the sum, which is why need == cap is refused too.
        size_t need = len + (len > 3 ? 1 : 0) + cl;
        if (need >= cap) return PLAT_ERROR_FILENAME_EXCED_RANGE;
        if (len > 3) n[len++] = '\\';
        memcpy(n + len, start, cl);
        len += cl;
        n[len] = 0;
    }
    // Tested on the finished name, so a long input that ".." shortens again can pass.
    if (len >= kMaxPath) return PLAT_ERROR_FILENAME_EXCED_RANGE;
    out->drive = drive;
    // The host path: the root, then the components with '/'.
    size_t rl = strcmp(root, "/") == 0 ? 0 : strlen(root);
    // For the root "/" rl is 0, which keeps the slash written below from being doubled. With the
    // root "/home", "D:\x\y" becomes "/home/x/y".
    if (rl + len + 2 > sizeof out->host) return PLAT_ERROR_FILENAME_EXCED_RANGE;
    memcpy(out->host, root, rl);
    size_t h = rl;
    out->host[h++] = '/';
    // Starts at 3 to leave out the drive, the colon and the first backslash, whose '/' is already
    // written.
    for (size_t i = 3; i < len; ++i) out->host[h++] = n[i] == '\\' ? '/' : n[i];
    out->host[h] = 0;
    return PLAT_NO_ERROR;
}

// Each drive keeps a current directory, so the one of r's drive is asked, whether or not that
// drive is current. r has to come from resolve, as the texts are compared byte for byte without
// the "C:\" part.
bool is_current_directory(const Resolved &r) {
    Lock lock(g_path_lock);
    for (uint32_t d = 1; d <= 26; ++d) {
        if (g_current[d] == nullptr || d != r.drive) continue;
        if (strcmp(g_current[d], r.name + 3) == 0) return true;
    }
    return false;
}

// DosSetCurrentDir changes the table and not the host's working directory; this brings the host in
// line with the current drive and directory. It takes g_path_lock through resolve, so the caller
// must not hold it.
void enter_current_directory() {
    Resolved r;
    if (resolve(".", &r) == 0 && chdir(r.host) != 0) {
        // The directory went away; the child keeps the parent's host directory.
    }
}

namespace {

// stat of a resolved name, with the missing-file codes told apart.
plat_rc stat_path(const Resolved &r, struct stat *st) {
    // Symbolic links are followed, so the caller sees the target's size, times and mode.
    if (stat(r.host, st) == 0) return PLAT_NO_ERROR;
    int e = errno;
    if (e == ENOENT) return missing_rc(r.host);
    return rc_from_errno(e);
}

// The device and inode identify the file whatever name it was opened under. The handle table is
// read under its own lock, which the caller must not hold already.
plat_rc denied_by_open(const struct stat &st) {
    handle_lock();
    bool busy = open_with_deny_mode(st.st_dev, st.st_ino);
    handle_unlock();
    return busy ? plat_rc(PLAT_ERROR_SHARING_VIOLATION) : plat_rc(PLAT_NO_ERROR);
}

}  // namespace

}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT plat_rc DosQueryPathInfo(const char *path, uint32_t level, void *buffer, uint32_t size) {
    if (level != PLAT_FIL_STANDARD && level != PLAT_FIL_QUERYFULLNAME) return PLAT_ERROR_INVALID_LEVEL;
    if (buffer == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    Resolved r;
    // Only the full-name query accepts '*' and '?', as it merely returns the completed name.
    plat_rc rc = resolve(path, &r, level == PLAT_FIL_QUERYFULLNAME ? kAllowWildcards : 0);
    if (rc != 0) return rc;
    if (level == PLAT_FIL_QUERYFULLNAME)
        return copy_out(static_cast<char *>(buffer), size, r.name) ? plat_rc(PLAT_NO_ERROR) : plat_rc(PLAT_ERROR_BUFFER_OVERFLOW);
    // Checked before the file is looked up, so a short buffer is reported even when the file is
    // missing.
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
    struct timespec ts[2];
    // UTIME_OMIT tells the host to leave a time alone; each slot keeps it unless the record
    // supplies a valid time.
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
    if (ts[0].tv_nsec == UTIME_OMIT && ts[1].tv_nsec == UTIME_OMIT) return PLAT_NO_ERROR;
    // The path form follows a symbolic link, which agrees with the stat and chmod calls in
    // DosSetPathInfo.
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
    rc = stat_path(r, &st);
    if (rc != 0) return rc;
    const plat_filestatus3 *fs = static_cast<const plat_filestatus3 *>(buffer);
    // Read-only is the absence of every write bit; clearing it gives back the
    // write bits that the umask allows.
    mode_t mode = st.st_mode & 07777;
    if (fs->attributes & PLAT_FILE_READONLY) {
        // Clears write for owner, group and others alike: 0664 becomes 0444.
        mode &= ~static_cast<mode_t>(0222);
    } else if ((mode & 0222) == 0) {
        // umask has no call that only reads it, so a value is set and the old one restored. A
        // umask of 002 turns mode 0444 into 0664.
        mode_t mask = umask(022);
        umask(mask);
        mode |= 0222 & ~mask;
        // Keeps at least one write bit, without which the file would still count as read-only.
        mode |= S_IWUSR;
    }
    if (mode != (st.st_mode & 07777) && chmod(r.host, mode) != 0) return rc_from_errno(errno);
    return set_times(-1, r.host, fs);
}

PLAT_EXPORT plat_rc DosDelete(const char *path) {
    Resolved r;
    plat_rc rc = resolve(path, &r);
    if (rc != 0) return rc;
    struct stat st;
    // Looks at the link itself and not its target, as unlink does below.
    if (lstat(r.host, &st) != 0) return errno == ENOENT ? missing_rc(r.host) : rc_from_errno(errno);
    if (S_ISDIR(st.st_mode)) return PLAT_ERROR_ACCESS_DENIED;
    // The host would remove a file that is open, so the sharing rule is applied here first.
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

plat_rc copy_file(const char *from, const char *to, bool append, const struct stat &st) {
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return rc_from_errno(errno);
    // Append and truncate exclude each other; O_CREAT makes a missing target in both cases.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int out = open(to, flags, st.st_mode & 0777);
    if (out < 0) {
        // Saved before close, which may set errno anew.
        int e = errno;
        close(in);
        return e == ENOENT ? missing_rc(to) : rc_from_errno(e);
    }
    static const size_t kChunk = 65536;
    char *buf = static_cast<char *>(malloc(kChunk));
    // Without a buffer the loop does not run, and the shared end still closes both files.
    plat_rc rc = buf ? plat_rc(PLAT_NO_ERROR) : plat_rc(PLAT_ERROR_NOT_ENOUGH_MEMORY);
    while (rc == 0) {
        ssize_t n = read(in, buf, kChunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            rc = rc_from_errno(errno);
            break;
        }
        if (n == 0) break;
        // Repeats until the whole chunk is out, since one write may accept only part of it.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                rc = w < 0 ? rc_from_errno(errno) : plat_rc(PLAT_ERROR_DISK_FULL);
                break;
            }
            done += w;
        }
    }
    free(buf);
    // Has to follow the last write, or that write would replace the copied time. Appending makes a
    // new content, so there the old times are not carried over.
    if (rc == 0 && !append) {
        struct timespec ts[2] = {st.st_atim, st.st_mtim};
        futimens(out, ts);
    }
    close(in);
    // The first error is the one returned; a close failure counts only when the copying itself
    // went well.
    if (close(out) != 0 && rc == 0) rc = rc_from_errno(errno);
    return rc;
}

// Handles a file or a directory, and calls itself for a directory's entries with the depth one
// higher. Links are followed, so the copy holds the contents and not the links.
plat_rc copy_tree(const char *from, const char *to, uint32_t option, int depth) {
    struct stat st;
    if (stat(from, &st) != 0) return rc_from_errno(errno);
    if (!S_ISDIR(st.st_mode)) {
        struct stat tst;
        bool exists = stat(to, &tst) == 0;
        if (exists && S_ISDIR(tst.st_mode)) return PLAT_ERROR_ACCESS_DENIED;
        if (exists && (option & 3) == 0) return PLAT_ERROR_ACCESS_DENIED;
        // A missing target is simply created, whatever the option; an existing one is appended to
        // when bit 2 is set, even together with bit 1.
        return copy_file(from, to, exists && (option & 2), st);
    }
    // Bounds the recursion, also where a link leads back to a directory above it. Files directly
    // inside a directory at depth 64 are still copied, as they return before this test.
    if (depth > 64) return PLAT_ERROR_FILENAME_EXCED_RANGE;
    if (mkdir(to, st.st_mode & 0777) != 0 && errno != EEXIST) return rc_from_errno(errno);
    DIR *d = opendir(from);
    if (d == nullptr) return rc_from_errno(errno);
    plat_rc rc = PLAT_NO_ERROR;
    char *a = static_cast<char *>(malloc(kHostPathMax));
    char *b = static_cast<char *>(malloc(kHostPathMax));
    if (a == nullptr || b == nullptr) rc = PLAT_ERROR_NOT_ENOUGH_MEMORY;
    // rc is tested before readdir, so neither a failed allocation nor a failed entry lets the loop
    // go on.
    for (struct dirent *e; rc == 0 && (e = readdir(d)) != nullptr;) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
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
    // Only a file gets its name added: a directory copied onto an existing directory is merged
    // into it.
    if (!S_ISDIR(st.st_mode) && stat(to.host, &tst) == 0 && S_ISDIR(tst.st_mode)) {
        // Into an existing directory, under the source's own name.
        const char *base = strrchr(from.host, '/');
        size_t tl = strlen(to.host);
        if (tl + strlen(base) + 1 > sizeof to.host) return PLAT_ERROR_FILENAME_EXCED_RANGE;
        if (tl == 1) tl = 0;
        memcpy(to.host + tl, base, strlen(base) + 1);
    }
    // For a file this prevents truncating the source through its own name; it comes after the base
    // name is added, so that "copy to the same directory" is caught too.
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
    if (from.drive != to.drive) return PLAT_ERROR_NOT_SAME_DEVICE;
    struct stat st;
    if (lstat(from.host, &st) != 0) return errno == ENOENT ? missing_rc(from.host) : rc_from_errno(errno);
    if (!S_ISDIR(st.st_mode)) {
        rc = denied_by_open(st);
        if (rc != 0) return rc;
    }
    // The no-replace flag makes the test and the rename one step of the host.
    if (renameat2(AT_FDCWD, from.host, AT_FDCWD, to.host, RENAME_NOREPLACE) == 0) return PLAT_NO_ERROR;
    int e = errno;
    if (e == EINVAL || e == ENOSYS) {
        // A file system without the no-replace rename: check, then rename.
        struct stat tst;
        // lstat, so that a link that leads nowhere also counts as an existing target.
        if (lstat(to.host, &tst) == 0) return PLAT_ERROR_ACCESS_DENIED;
        if (rename(from.host, to.host) == 0) return PLAT_NO_ERROR;
        e = errno;
    }
    if (e == EEXIST || e == ENOTEMPTY) return PLAT_ERROR_ACCESS_DENIED;
    if (e == ENOENT) return missing_rc(to.host);
    return rc_from_errno(e);
}

PLAT_EXPORT plat_rc DosCreateDir(const char *path, void *ea_buffer) {
    (void)ea_buffer;  // extended attributes are not kept
    Resolved r;
    plat_rc rc = resolve(path, &r);
    if (rc != 0) return rc;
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
    // A missing directory gives path not found even when only its last component is absent, unlike
    // a missing file in DosDelete.
    if (lstat(r.host, &st) != 0) return errno == ENOENT ? plat_rc(PLAT_ERROR_PATH_NOT_FOUND) : rc_from_errno(errno);
    if (!S_ISDIR(st.st_mode)) return PLAT_ERROR_ACCESS_DENIED;
    if (is_current_directory(r)) return PLAT_ERROR_CURRENT_DIRECTORY;
    if (rmdir(r.host) == 0) return PLAT_NO_ERROR;
    int e = errno;
    // A directory with entries gives ENOTEMPTY or EEXIST, depending on the file system, and one in
    // use by the host gives EBUSY.
    if (e == ENOTEMPTY || e == EEXIST || e == EBUSY) return PLAT_ERROR_ACCESS_DENIED;
    return rc_from_errno(e);
}

// Sets the current directory of the drive the name gives (the current drive
// does not change).
PLAT_EXPORT plat_rc DosSetCurrentDir(const char *path) {
    Resolved r;
    plat_rc rc = resolve(path, &r);
    // resolve has one code for a null and an empty name; only the empty one is turned into path
    // not found.
    if (rc == PLAT_ERROR_INVALID_NAME && path != nullptr && *path == 0) return PLAT_ERROR_PATH_NOT_FOUND;
    if (rc != 0) return rc;
    struct stat st;
    if (stat(r.host, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? plat_rc(PLAT_ERROR_PATH_NOT_FOUND)
                                                                           : rc_from_errno(errno);
    if (!S_ISDIR(st.st_mode)) return PLAT_ERROR_PATH_NOT_FOUND;
    // The text after "C:\" is what the table keeps. It is copied before the old entry is freed, so
    // a lack of memory leaves the current directory as it was.
    char *dir = dup_string(r.name + 3, strlen(r.name + 3));
    if (dir == nullptr) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    // Taken only now, because resolve above needs the same lock.
    Lock lock(g_path_lock);
    free(g_current[r.drive]);
    g_current[r.drive] = dir;
    return PLAT_NO_ERROR;
}

// Gives the directory without drive and leading backslash, the form kept in g_current. Drive 0
// stands for the current drive.
PLAT_EXPORT plat_rc DosQueryCurrentDir(uint32_t drive, char *buffer, uint32_t *size) {
    if (size == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    Lock lock(g_path_lock);
    if (drive == 0) drive = g_current_drive;
    if (drive_root(drive) == nullptr) return PLAT_ERROR_INVALID_DRIVE;
    const char *cur = g_current[drive] ? g_current[drive] : "";
    uint32_t need = static_cast<uint32_t>(strlen(cur) + 1);
    // A null buffer serves to ask for the size, which includes the terminator: 1 at the root. On
    // success *size is left unchanged.
    if (buffer == nullptr || *size < need) {
        *size = need;
        return PLAT_ERROR_BUFFER_OVERFLOW;
    }
    memcpy(buffer, cur, need);
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosQueryCurrentDisk(uint32_t *drive, uint32_t *logical_drive_map) {
    if (drive == nullptr || logical_drive_map == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    Lock lock(g_path_lock);
    // Bit 0 is A:, so a table with C: and E: gives 4 + 16 = 20.
    uint32_t map = 0;
    for (uint32_t d = 1; d <= 26; ++d)
        if (g_roots[d] != nullptr) map |= 1u << (d - 1);
    *drive = g_current_drive;
    *logical_drive_map = map;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosSetDefaultDisk(uint32_t drive) {
    Lock lock(g_path_lock);
    // Refuses 0, numbers above 26 and unmapped letters, which keeps g_current_drive on a drive
    // with a root.
    if (drive_root(drive) == nullptr) return PLAT_ERROR_INVALID_DRIVE;
    g_current_drive = drive;
    return PLAT_NO_ERROR;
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
    // With a drive or directory in the name the list is not used at all, and a failed first try is
    // final.
    bool has_dir = strchr(name, '\\') || strchr(name, '/') || strchr(name, ':');
    if ((control & PLAT_SEARCH_CUR_DIRECTORY) || has_dir) {
        if (resolve(name, &r) == 0 && stat(r.host, &st) == 0)
            return copy_out(buffer, size, r.name) ? plat_rc(PLAT_NO_ERROR) : plat_rc(PLAT_ERROR_BUFFER_OVERFLOW);
        if (has_dir) return PLAT_ERROR_FILE_NOT_FOUND;
    }
    const char *p = list;
    while (*p != 0) {
        // Only ';' separates entries here, so the colon of a drive needs no special care. Without
        // a further ';' the entry runs to the end of the list.
        const char *end = strchr(p, ';');
        size_t n = end ? static_cast<size_t>(end - p) : strlen(p);
        // An empty entry, as in "C:\a;;D:\b", is skipped and does not stand for the current
        // directory.
        if (n > 0 && n + strlen(name) + 2 < sizeof candidate) {
            memcpy(candidate, p, n);
            size_t at = n;
            if (!is_sep(candidate[at - 1])) candidate[at++] = '\\';
            strcpy(candidate + at, name);
            // An entry that does not resolve, for example on an unmapped drive, is passed over
            // like one without the file.
            if (resolve(candidate, &r) == 0 && stat(r.host, &st) == 0)
                return copy_out(buffer, size, r.name) ? plat_rc(PLAT_NO_ERROR) : plat_rc(PLAT_ERROR_BUFFER_OVERFLOW);
        }
        if (end == nullptr) break;
        p = end + 1;
    }
    return PLAT_ERROR_FILE_NOT_FOUND;
}

// ---------------------------------------------------------------- directory search

namespace {

// The state of one search between DosFindFirst and DosFindNext. It is read and changed under
// g_search_lock.
struct Search {
    bool in_use;
    // Owned by the slot: DosFindFirst opens it and close_search closes it.
    DIR *dir;
    uint32_t attributes;
    char pattern[kMaxComponent + 1];
    char dir_host[kHostPathMax];
    // True when a drive's root is searched, where "." and ".." are not reported.
    bool is_root;
    // Set as "." and ".." are handled, so each is considered once and before the host's entries,
    // whatever order the host lists them in.
    bool dots_done[2];
    // An entry read but not returned because the buffer was full.
    bool held;
    plat_findbuf3 held_entry;
};

enum { kMaxSearches = 64 };
Search g_searches[kMaxSearches];  // handle n is g_searches[n - 1]; 1 is the system's
// Held through a whole find call, disk reads included, so two threads cannot move the same
// directory stream at once.
pthread_mutex_t g_search_lock = PTHREAD_MUTEX_INITIALIZER;

// '*' any run, '?' any one character; "*.*" matches every name, and a
// trailing ".*" also matches a name without an extension.
bool match(const char *pat, const char *name) {
    // Tested at each step of the recursion, so the rest "*.*" of "a*.*" also matches whatever
    // follows the 'a', with or without a dot.
    if (strcmp(pat, "*.*") == 0) return true;
    if (*pat == 0) return *name == 0;
    if (*pat == '*') {
        // Tries the rest of the pattern against every tail of the name, the empty one included, so
        // "a*" matches "a".
        for (const char *n = name;; ++n) {
            if (match(pat + 1, n)) return true;
            if (*n == 0) return false;
        }
    }
    // "foo.*" matches "foo": the name has ended and ".*" is left over.
    if (*name == 0) return strcmp(pat, ".*") == 0;
    // The comparison is exact, so upper and lower case differ. A '?' needs a character and does
    // not match the end of the name.
    if (*pat == '?' || *pat == *name) return match(pat + 1, name + 1);
    return false;
}

// The attribute rules: directories, hidden and system entries only when the
// mask asks for them; the high byte names attributes an entry must have.
bool wanted(uint32_t attrs, uint32_t entry_attrs) {
    // An entry with one of these attributes drops out unless the low byte of the mask has the same
    // bit; ordinary files have none of them and pass.
    uint32_t special = entry_attrs & (PLAT_FILE_DIRECTORY | PLAT_FILE_HIDDEN | PLAT_FILE_SYSTEM);
    if ((special & ~attrs) != 0) return false;
    // The high byte is moved down to line up with the entry's attributes. With the directory bit
    // in both bytes only directories remain; with it in the low byte alone files come too.
    uint32_t must = (attrs >> 8) & 0x37;
    return (entry_attrs & must) == must;
}

// The space from one record to the next: header, name and terminator, rounded up to a multiple of
// 4. A sum of 29 gives 32, and 32 stays 32.
size_t entry_size(const plat_findbuf3 &e) {
    size_t n = offsetof(plat_findbuf3, name) + e.name_length + 1;
    return (n + 3) & ~static_cast<size_t>(3);
}

// The next matching entry of the search, false at the end.
bool next_entry(Search &s, plat_findbuf3 *out) {
    // The entry that did not fit last time goes first; the directory stream has already passed it
    // and would not give it again.
    if (s.held) {
        *out = s.held_entry;
        s.held = false;
        return true;
    }
    for (;;) {
        const char *name;
        struct dirent *e = nullptr;
        if (!s.is_root && !s.dots_done[0]) {
            s.dots_done[0] = true;
            name = ".";
        } else if (!s.is_root && !s.dots_done[1]) {
            s.dots_done[1] = true;
            name = "..";
        } else {
            e = readdir(s.dir);
            // A read error ends the search in the same way as the last entry.
            if (e == nullptr) return false;
            name = e->d_name;
            // Both were already handled above.
            if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        }
        size_t len = strlen(name);
        if (len > kMaxComponent || !match(s.pattern, name)) continue;
        struct stat st;
        // Looks the name up relative to the open directory and follows links. An entry deleted
        // since readdir, or a link that leads nowhere, is left out without ending the search.
        if (fstatat(dirfd(s.dir), name, &st, 0) != 0) continue;
        uint32_t attrs = attributes_of(st);
        if (!wanted(s.attributes, attrs)) continue;
        // Clears the whole record, so nothing from an earlier entry or the stack reaches the
        // caller's buffer.
        memset(out, 0, sizeof *out);
        // Writes a status record over the fields from date_creation on, so the two structures must
        // keep the same layout from there.
        fill_status(st, reinterpret_cast<plat_filestatus3 *>(&out->date_creation));
        out->name_length = static_cast<uint8_t>(len);
        memcpy(out->name, name, len + 1);
        return true;
    }
}

// Fills the caller's buffer with up to *count entries.
plat_rc fill(Search &s, void *buffer, uint32_t size, uint32_t *count, bool first) {
    uint32_t want = *count;
    uint32_t got = 0;
    uint8_t *at = static_cast<uint8_t *>(buffer);
    uint8_t *prev = nullptr;
    size_t used = 0;
    plat_findbuf3 e;
    // The count is tested first: an entry read beyond it would be lost, since only one that lacks
    // room is held.
    while (got < want && next_entry(s, &e)) {
        size_t n = entry_size(e);
        // The bytes really copied, without the rounding, so the last record may fill the buffer to
        // its end.
        size_t copy = offsetof(plat_findbuf3, name) + e.name_length + 1;
        if (used + copy > size) {
            s.held = true;
            s.held_entry = e;
            // *count is left alone and the entry stays held, so a later DosFindNext with a larger
            // buffer still returns it.
            if (got == 0) return PLAT_ERROR_BUFFER_OVERFLOW;
            break;
        }
        // The link is written into the record before, once it is known that another follows. It
        // goes to the first bytes of that record, so next_entry_offset has to stay the first
        // member.
        if (prev != nullptr) {
            uint32_t off = static_cast<uint32_t>(at + used - prev);
            memcpy(prev, &off, sizeof off);
        }
        // The last record keeps the 0, which marks the end of the chain.
        e.next_entry_offset = 0;
        prev = at + used;
        memcpy(prev, &e, copy);
        used += n;
        ++got;
    }
    *count = got;
    // Nothing found is a missing file on the first call and the normal end of the search on later
    // ones.
    if (got == 0) return first ? plat_rc(PLAT_ERROR_FILE_NOT_FOUND) : plat_rc(PLAT_ERROR_NO_MORE_FILES);
    return PLAT_NO_ERROR;
}

// Harmless on a slot that is unused or already closed. The other fields stay until DosFindFirst
// clears them.
void close_search(Search &s) {
    if (s.dir != nullptr) closedir(s.dir);
    s.dir = nullptr;
    s.in_use = false;
}

}  // namespace

PLAT_EXPORT plat_rc DosFindFirst(const char *spec, uint32_t *hdir, uint32_t attributes, void *buffer,
                                 uint32_t size, uint32_t *count, uint32_t level) {
    if (level != PLAT_FIL_STANDARD) return PLAT_ERROR_INVALID_LEVEL;
    if (hdir == nullptr || buffer == nullptr || count == nullptr || *count == 0)
        return PLAT_ERROR_INVALID_PARAMETER;
    Resolved r;
    plat_rc rc = resolve(spec, &r, kAllowWildcards);
    if (rc != 0) return rc;
    // The last component is the pattern, the rest the directory searched.
    char *slash = strrchr(r.host, '/');
    // A resolved name has a backslash at index 2 at least, so strrchr always finds one.
    const char *pat = strrchr(r.name, '\\') + 1;
    if (*pat == 0) return PLAT_ERROR_FILE_NOT_FOUND;  // the root itself
    // Taken after resolve has released the path lock, so the two are not held together.
    Lock lock(g_search_lock);
    Search *s = nullptr;
    uint32_t handle = *hdir;
    // This value asks for a new handle. The loop starts at index 1, because index 0 is handle 1,
    // which a caller gets only by naming it.
    if (handle == 0xFFFFFFFFu) {
        for (uint32_t i = 1; i < kMaxSearches; ++i)
            if (!g_searches[i].in_use) {
                handle = i + 1;
                break;
            }
        if (handle == 0xFFFFFFFFu) return PLAT_ERROR_NO_MORE_SEARCH_HANDLES;
    } else if (handle == 0 || handle > kMaxSearches) {
        return PLAT_ERROR_INVALID_HANDLE;
    }
    s = &g_searches[handle - 1];
    // Has to come before the memset, which would wipe the pointer to a stream that is still open.
    // A search running on a handle the caller names ends here.
    close_search(*s);
    memset(s, 0, sizeof *s);
    strcpy(s->pattern, pat);
    // For "/home/a*" the last slash is at 5 and the directory is "/home". For "/a*" it is at 0,
    // and one character is kept so that the directory is "/".
    size_t dl = static_cast<size_t>(slash - r.host);
    memcpy(s->dir_host, r.host, dl == 0 ? 1 : dl);
    s->dir_host[dl == 0 ? 1 : dl] = 0;
    // No second backslash means that the pattern stands directly under the root. The system name
    // is asked because the host path of a drive's root can be several levels deep.
    s->is_root = strchr(r.name + 3, '\\') == nullptr;
    s->attributes = attributes;
    s->dir = opendir(s->dir_host);
    if (s->dir == nullptr) return errno == ENOENT || errno == ENOTDIR ? plat_rc(PLAT_ERROR_PATH_NOT_FOUND)
                                                                      : rc_from_errno(errno);
    // Set only once the directory is open, so a failed opendir leaves the slot free.
    s->in_use = true;
    rc = fill(*s, buffer, size, count, true);
    // A first call without a result keeps no search open, and *hdir is not changed, so the caller
    // has nothing to close.
    if (rc != 0) {
        close_search(*s);
        return rc;
    }
    *hdir = handle;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosFindNext(uint32_t hdir, void *buffer, uint32_t size, uint32_t *count) {
    if (buffer == nullptr || count == nullptr || *count == 0) return PLAT_ERROR_INVALID_PARAMETER;
    Lock lock(g_search_lock);
    if (hdir == 0 || hdir > kMaxSearches || !g_searches[hdir - 1].in_use) return PLAT_ERROR_INVALID_HANDLE;
    // Running out of entries does not free the handle; it stays in use until DosFindClose.
    return fill(g_searches[hdir - 1], buffer, size, count, false);
}

PLAT_EXPORT plat_rc DosFindClose(uint32_t hdir) {
    Lock lock(g_search_lock);
    // A second close of the same handle ends here, since close_search has cleared in_use.
    if (hdir == 0 || hdir > kMaxSearches || !g_searches[hdir - 1].in_use) return PLAT_ERROR_INVALID_HANDLE;
    close_search(g_searches[hdir - 1]);
    return PLAT_NO_ERROR;
}
