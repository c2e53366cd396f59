// System names over the host's file system: the drive table, the current
// drive and the current directory of each drive, and name resolution.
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
uint32_t g_current_drive = 3;
pthread_mutex_t g_path_lock = PTHREAD_MUTEX_INITIALIZER;

char *dup_string(const char *s, size_t n) {
    char *p = static_cast<char *>(malloc(n + 1));
    if (p == nullptr) return nullptr;
    copy_bytes(p, s, n);
    p[n] = 0;
    return p;
}

void set_root(uint32_t drive, const char *root, size_t n) {
    while (n > 1 && root[n - 1] == '/') --n;
    if (n == 0 || root[0] != '/') return;  // only absolute host directories
    free(g_roots[drive]);
    g_roots[drive] = dup_string(root, n);
    free(g_current[drive]);
    g_current[drive] = dup_string("", 0);
}

// Where the host directory HOST lies in the drive table: the drive whose root
// is the longest prefix of it (C: first among equals), and the rest in system
// form.  False when no root contains it.
bool host_to_drive(const char *host, uint32_t *drive, char *rest, size_t rest_size) {
    uint32_t best = 0;
    size_t best_len = 0;
    for (uint32_t d = 1; d <= 26; ++d) {
        const char *r = g_roots[d];
        if (r == nullptr) continue;
        size_t n = same_text(r, "/") ? 0 : text_length(r);
        if (!starts_with(host, r, n) || (host[n] != '/' && host[n] != 0)) continue;
        if (best == 0 || n > best_len || (n == best_len && d == 3)) {
            best = d;
            best_len = n;
        }
    }
    if (best == 0) return false;
    const char *p = host + best_len;
    while (*p == '/') ++p;
    size_t len = text_length(p);
    while (len > 0 && p[len - 1] == '/') --len;
    if (len >= rest_size) return false;
    for (size_t i = 0; i < len; ++i) rest[i] = p[i] == '/' ? '\\' : p[i];
    rest[len] = 0;
    *drive = best;
    return true;
}

bool invalid_char(char c, unsigned options) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20) return true;
    switch (c) {
    case '<': case '>': case '|': case '"': case ':': return true;
    case '*': case '?': return (options & kAllowWildcards) == 0;
    default: return false;
    }
}

}  // namespace

void init_drives(char **envp) {
    set_root(3, "/", 1);
    const char *spec = nullptr;
    if (envp != nullptr)
        for (char **e = envp; *e != nullptr; ++e)
            if (starts_with(*e, "VRXPLAT_DRIVES=", 15)) spec = *e + 15;
    // "D=/tmp/x;E=/home": a letter, '=', an absolute host directory.
    while (spec != nullptr && *spec != 0) {
        const char *end = find_char(spec, ';');
        size_t n = end ? static_cast<size_t>(end - spec) : text_length(spec);
        if (n >= 3 && spec[1] == '=') {
            char letter = spec[0];
            if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
            if (letter >= 'A' && letter <= 'Z') set_root(static_cast<uint32_t>(letter - 'A' + 1), spec + 2, n - 2);
        }
        spec = end ? end + 1 : nullptr;
    }
    // The host's working directory becomes the current directory of the drive
    // that holds it, and that drive the current drive.
    char cwd[kHostPathMax];
    char rest[kMaxPath + 8];
    uint32_t drive = 0;
    if (getcwd(cwd, sizeof cwd) != nullptr && host_to_drive(cwd, &drive, rest, sizeof rest)) {
        free(g_current[drive]);
        g_current[drive] = dup_string(rest, text_length(rest));
        g_current_drive = drive;
    } else if (g_roots[3] != nullptr) {
        g_current_drive = 3;
    } else {
        for (uint32_t d = 1; d <= 26; ++d)
            if (g_roots[d] != nullptr) {
                g_current_drive = d;
                break;
            }
    }
}

const char *drive_root(uint32_t drive) { return drive >= 1 && drive <= 26 ? g_roots[drive] : nullptr; }

plat_rc resolve(const char *name, Resolved *out, unsigned options) {
    if (name == nullptr || *name == 0) return PLAT_ERROR_INVALID_NAME;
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
    size_t len = 3;
    const size_t cap = sizeof out->name;
    if (!is_sep(*p)) {
        const char *cur = g_current[drive] ? g_current[drive] : "";
        size_t cl = strlen(cur);
        if (len + cl >= cap) return PLAT_ERROR_FILENAME_EXCED_RANGE;
        memcpy(n + len, cur, cl + 1);
        len += cl;
    }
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
            if (len > 3) --len;
            n[len] = 0;
            continue;
        }
        size_t need = len + (len > 3 ? 1 : 0) + cl;
        if (need >= cap) return PLAT_ERROR_FILENAME_EXCED_RANGE;
        if (len > 3) n[len++] = '\\';
        memcpy(n + len, start, cl);
        len += cl;
        n[len] = 0;
    }
    if (len >= kMaxPath) return PLAT_ERROR_FILENAME_EXCED_RANGE;
    out->drive = drive;
    // The host path: the root, then the components with '/'.
    size_t rl = strcmp(root, "/") == 0 ? 0 : strlen(root);
    if (rl + len + 2 > sizeof out->host) return PLAT_ERROR_FILENAME_EXCED_RANGE;
    memcpy(out->host, root, rl);
    size_t h = rl;
    out->host[h++] = '/';
    for (size_t i = 3; i < len; ++i) out->host[h++] = n[i] == '\\' ? '/' : n[i];
    out->host[h] = 0;
    return PLAT_NO_ERROR;
}

bool is_current_directory(const Resolved &r) {
    Lock lock(g_path_lock);
    for (uint32_t d = 1; d <= 26; ++d) {
        if (g_current[d] == nullptr || d != r.drive) continue;
        if (strcmp(g_current[d], r.name + 3) == 0) return true;
    }
    return false;
}

void enter_current_directory() {
    Resolved r;
    if (resolve(".", &r) == 0 && chdir(r.host) != 0) {
        // The directory went away; the child keeps the parent's host directory.
    }
}

}  // namespace vrxplat

using namespace vrxplat;

// Sets the current directory of the drive the name gives (the current drive
// does not change).
PLAT_EXPORT plat_rc DosSetCurrentDir(const char *path) {
    Resolved r;
    plat_rc rc = resolve(path, &r);
    if (rc == PLAT_ERROR_INVALID_NAME && path != nullptr && *path == 0) return PLAT_ERROR_PATH_NOT_FOUND;
    if (rc != 0) return rc;
    struct stat st;
    if (stat(r.host, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? plat_rc(PLAT_ERROR_PATH_NOT_FOUND)
                                                                           : rc_from_errno(errno);
    if (!S_ISDIR(st.st_mode)) return PLAT_ERROR_PATH_NOT_FOUND;
    char *dir = dup_string(r.name + 3, strlen(r.name + 3));
    if (dir == nullptr) return PLAT_ERROR_NOT_ENOUGH_MEMORY;
    Lock lock(g_path_lock);
    free(g_current[r.drive]);
    g_current[r.drive] = dir;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosQueryCurrentDir(uint32_t drive, char *buffer, uint32_t *size) {
    if (size == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    Lock lock(g_path_lock);
    if (drive == 0) drive = g_current_drive;
    if (drive_root(drive) == nullptr) return PLAT_ERROR_INVALID_DRIVE;
    const char *cur = g_current[drive] ? g_current[drive] : "";
    uint32_t need = static_cast<uint32_t>(strlen(cur) + 1);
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
    uint32_t map = 0;
    for (uint32_t d = 1; d <= 26; ++d)
        if (g_roots[d] != nullptr) map |= 1u << (d - 1);
    *drive = g_current_drive;
    *logical_drive_map = map;
    return PLAT_NO_ERROR;
}

PLAT_EXPORT plat_rc DosSetDefaultDisk(uint32_t drive) {
    Lock lock(g_path_lock);
    if (drive_root(drive) == nullptr) return PLAT_ERROR_INVALID_DRIVE;
    g_current_drive = drive;
    return PLAT_NO_ERROR;
}
