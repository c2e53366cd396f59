// Directory search: DosFindFirst, DosFindNext and DosFindClose.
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

using namespace vrxplat;

namespace {

// Walks a host directory and packs the entries that pass a name pattern and an attribute mask into
// the caller's buffer as chained records. DosFindFirst resolves the name, opens the directory in a
// slot of g_searches and calls fill; DosFindNext calls fill again on that slot. fill draws from
// next_entry, whose position lives in the slot, and an entry that does not fit is held there for
// the next call. The slots are shared and touched under g_search_lock. After a successful start, a
// slot stays in use until DosFindClose or a new DosFindFirst on its handle.
struct Search {
    bool in_use;
    DIR *dir;
    uint32_t attributes;
    char pattern[kMaxComponent + 1];
    char dir_host[kHostPathMax];
    bool is_root;
    bool dots_done[2];
    // An entry read but not returned because the buffer was full.
    bool held;
    plat_findbuf3 held_entry;
};

enum { kMaxSearches = 64 };
Search g_searches[kMaxSearches];  // handle n is g_searches[n - 1]; 1 is the system's
pthread_mutex_t g_search_lock = PTHREAD_MUTEX_INITIALIZER;

// '*' any run, '?' any one character; "*.*" matches every name, and a
// trailing ".*" also matches a name without an extension.
bool match(const char *pat, const char *name) {
    if (strcmp(pat, "*.*") == 0) return true;
    if (*pat == 0) return *name == 0;
    // The star tries each tail of the name, the empty one included: "*.c" against "a.c" fails at
    // "a.c" and succeeds at ".c".
    if (*pat == '*') {
        for (const char *n = name;; ++n) {
            if (match(pat + 1, n)) return true;
            if (*n == 0) return false;
        }
    }
    if (*name == 0) return strcmp(pat, ".*") == 0;
    if (*pat == '?' || *pat == *name) return match(pat + 1, name + 1);
    return false;
}

// The attribute rules: directories, hidden and system entries only when the
// mask asks for them; the high byte names attributes an entry must have.
bool wanted(uint32_t attrs, uint32_t entry_attrs) {
    uint32_t special = entry_attrs & (PLAT_FILE_DIRECTORY | PLAT_FILE_HIDDEN | PLAT_FILE_SYSTEM);
    if ((special & ~attrs) != 0) return false;
    // The high byte is shifted down onto the entry's own bits; when it is 0, must is 0 and nothing
    // is demanded.
    uint32_t must = (attrs >> 8) & 0x37;
    return (entry_attrs & must) == must;
}

size_t entry_size(const plat_findbuf3 &e) {
    size_t n = offsetof(plat_findbuf3, name) + e.name_length + 1;
    // Rounds up to a multiple of 4, the distance to the next record: 41 becomes 44, and 44 stays
    // 44.
    return (n + 3) & ~static_cast<size_t>(3);
}

// The next matching entry of the search, false at the end.
bool next_entry(Search &s, plat_findbuf3 *out) {
    if (s.held) {
        *out = s.held_entry;
        s.held = false;
        return true;
    }
    for (;;) {
        const char *name;
        struct dirent *e = nullptr;
        // The two dot names come first whatever order readdir uses, and its own are skipped below
        // so that they are not returned twice. They still have to pass the pattern and the mask.
        if (!s.is_root && !s.dots_done[0]) {
            s.dots_done[0] = true;
            name = ".";
        } else if (!s.is_root && !s.dots_done[1]) {
            s.dots_done[1] = true;
            name = "..";
        } else {
            e = readdir(s.dir);
            if (e == nullptr) return false;
            name = e->d_name;
            if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        }
        size_t len = strlen(name);
        if (len > kMaxComponent || !match(s.pattern, name)) continue;
        struct stat st;
        // With flags of 0 a symbolic link is followed, so a link to nothing, like a name removed
        // since readdir, is passed over.
        if (fstatat(dirfd(s.dir), name, &st, 0) != 0) continue;
        uint32_t attrs = attributes_of(st);
        if (!wanted(s.attributes, attrs)) continue;
        memset(out, 0, sizeof *out);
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
    while (got < want && next_entry(s, &e)) {
        size_t n = entry_size(e);
        size_t copy = offsetof(plat_findbuf3, name) + e.name_length + 1;
        // Only the unpadded length has to fit: a 41-byte record fills a 41-byte buffer, though
        // used then moves on by 44.
        if (used + copy > size) {
            s.held = true;
            s.held_entry = e;
            if (got == 0) return PLAT_ERROR_BUFFER_OVERFLOW;
            break;
        }
        if (prev != nullptr) {
            // A record is linked only once its successor is known to fit, so the last one keeps an
            // offset of 0.
            uint32_t off = static_cast<uint32_t>(at + used - prev);
            memcpy(prev, &off, sizeof off);
        }
        e.next_entry_offset = 0;
        prev = at + used;
        memcpy(prev, &e, copy);
        used += n;
        ++got;
    }
    *count = got;
    if (got == 0) return first ? plat_rc(PLAT_ERROR_FILE_NOT_FOUND) : plat_rc(PLAT_ERROR_NO_MORE_FILES);
    return PLAT_NO_ERROR;
}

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
    // A resolved name has a backslash after the drive, so strrchr finds one: "C:\sub\*.c" gives
    // "*.c".
    const char *pat = strrchr(r.name, '\\') + 1;
    if (*pat == 0) return PLAT_ERROR_FILE_NOT_FOUND;  // the root itself
    Lock lock(g_search_lock);
    Search *s = nullptr;
    uint32_t handle = *hdir;
    if (handle == 0xFFFFFFFFu) {
        // Starts at index 1, so new handles run from 2 to 64; handle 1 is used only when the
        // caller names it.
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
    // A handle that is passed in again ends its old search here; the memset alone would lose the
    // open directory.
    close_search(*s);
    memset(s, 0, sizeof *s);
    strcpy(s->pattern, pat);
    size_t dl = static_cast<size_t>(slash - r.host);
    memcpy(s->dir_host, r.host, dl == 0 ? 1 : dl);
    s->dir_host[dl == 0 ? 1 : dl] = 0;
    s->is_root = strchr(r.name + 3, '\\') == nullptr;
    s->attributes = attributes;
    s->dir = opendir(s->dir_host);
    if (s->dir == nullptr) return errno == ENOENT || errno == ENOTDIR ? plat_rc(PLAT_ERROR_PATH_NOT_FOUND)
                                                                      : rc_from_errno(errno);
    s->in_use = true;
    rc = fill(*s, buffer, size, count, true);
    // A failed start gives the slot back and leaves *hdir alone, so the caller has nothing to
    // close.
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
    // Running out of entries does not free the slot; the handle still needs DosFindClose.
    return fill(g_searches[hdir - 1], buffer, size, count, false);
}

PLAT_EXPORT plat_rc DosFindClose(uint32_t hdir) {
    Lock lock(g_search_lock);
    if (hdir == 0 || hdir > kMaxSearches || !g_searches[hdir - 1].in_use) return PLAT_ERROR_INVALID_HANDLE;
    close_search(g_searches[hdir - 1]);
    return PLAT_NO_ERROR;
}
