// Message retrieval: numbered texts from message files, with insertion
// strings.
//
// A message file is the indexed file that tools/msgc.py builds (its header
// comment gives the layout): a 32-byte header with the magic "VRXMSGF1", an
// index of {number, offset, length} entries in ascending number order, and
// the texts.  A text's "%1" to "%9" are replaced by the caller's insertion
// strings; a reference to an insertion the caller did not pass stays as it
// is; "%%" gives one "%".
//
// Finding the file: a name that holds a drive, a '\' or a '/' is used as
// given (a system name, resolved against the drive table and the current
// directory).  A bare file name is looked for in the current directory,
// then in each directory of the DPATH variable (';' between them), then in
// the run-time library's data directory: share/vrx32rtl beside the folder
// that holds this layer (an installed tree), share beside it (the build
// tree), and the installation's data directory; the variable
// VRXPLAT_DATA_DIR, read at load, names another data directory instead.
//
// The retrieval is called on fatal paths (the fatal exception report, the
// internal error of a lock), so it allocates nothing, takes no lock of its
// own and uses a few kilobytes of stack: the file is read with pread, one
// index entry at a time.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "internal.h"

namespace vrxplat {

namespace {

constexpr char kMagic[8] = {'V', 'R', 'X', 'M', 'S', 'G', 'F', '1'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kEntrySize = 12;
// The longest stored text the retrieval accepts (the compiler allows 255).
constexpr uint32_t kMaxStoredText = 1024;
constexpr uint32_t kMaxInserts = 9;

// Host directories of the library's data, filled at load; empty strings are
// unused places.  The texts are kept one after another in one buffer, so
// that filling them writes to one page, not to one page each.
const char *g_data_dirs[3] = {"", "", ""};
char g_data_dir_text[3 * kHostPathMax];
size_t g_data_dir_used;

// Sets place I to HEAD followed by TAIL (HEAD_LENGTH bytes of HEAD).
void set_data_dir(int i, const char *head, size_t head_length, const char *tail) {
    size_t tail_length = text_length(tail);
    if (head_length + tail_length >= kHostPathMax) return;
    char *at = g_data_dir_text + g_data_dir_used;
    copy_bytes(at, head, head_length);
    copy_bytes(at + head_length, tail, tail_length + 1);
    g_data_dir_used += head_length + tail_length + 1;
    g_data_dirs[i] = at;
}

uint32_t read_word(const unsigned char *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool read_at(int fd, void *buffer, size_t count, off_t offset) {
    char *p = static_cast<char *>(buffer);
    while (count > 0) {
        ssize_t n = pread(fd, p, count, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

bool is_bare_name(const char *name) {
    for (const char *p = name; *p != 0; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') return false;
    return true;
}

// Opens a host path for reading; -1 and *rc set when it cannot be opened.
int open_host(const char *host, plat_rc *rc) {
    int fd;
    do {
        fd = open(host, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
        close(fd);
        *rc = PLAT_ERROR_FILE_NOT_FOUND;
        return -1;
    }
    *rc = errno == ENOENT || errno == ENOTDIR ? PLAT_ERROR_FILE_NOT_FOUND : PLAT_ERROR_MR_UN_ACC_MSGF;
    return -1;
}

int open_system_name(const char *name, plat_rc *rc) {
    Resolved r;
    plat_rc res = resolve(name, &r);
    if (res != PLAT_NO_ERROR) {
        *rc = PLAT_ERROR_FILE_NOT_FOUND;
        return -1;
    }
    return open_host(r.host, rc);
}

// Finds and opens the message file.  The code of a file that exists but
// cannot be read wins over "not found".
int open_message_file(const char *file, plat_rc *rc) {
    *rc = PLAT_ERROR_FILE_NOT_FOUND;
    if (!is_bare_name(file)) return open_system_name(file, rc);
    plat_rc worst = PLAT_ERROR_FILE_NOT_FOUND;
    auto note = [&worst](plat_rc code) {
        if (code != PLAT_ERROR_FILE_NOT_FOUND) worst = code;
    };
    plat_rc one;
    int fd = open_system_name(file, &one);
    if (fd >= 0) return fd;
    note(one);
    const size_t name_len = strlen(file);
    if (const char *dpath = captured_env("DPATH")) {
        char candidate[kMaxPath + 1];
        const char *p = dpath;
        while (*p != 0) {
            const char *end = p;
            while (*end != 0 && *end != ';') ++end;
            size_t n = static_cast<size_t>(end - p);
            while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
            if (n > 0) {
                bool sep = p[n - 1] == '\\' || p[n - 1] == '/';
                size_t need = n + (sep ? 0 : 1) + name_len;
                if (need < sizeof candidate) {
                    memcpy(candidate, p, n);
                    if (!sep) candidate[n++] = '\\';
                    memcpy(candidate + n, file, name_len + 1);
                    fd = open_system_name(candidate, &one);
                    if (fd >= 0) return fd;
                    note(one);
                }
            }
            p = *end == ';' ? end + 1 : end;
        }
    }
    char host[kHostPathMax];
    for (const char *dir : g_data_dirs) {
        size_t n = strlen(dir);
        if (n == 0 || n + 1 + name_len >= sizeof host) continue;
        memcpy(host, dir, n);
        host[n] = '/';
        memcpy(host + n + 1, file, name_len + 1);
        fd = open_host(host, &one);
        if (fd >= 0) return fd;
        note(one);
    }
    *rc = worst;
    return -1;
}

// Looks up NUMBER in an open message file: its text into TEXT (at most
// kMaxStoredText bytes), its length into *text_length.
plat_rc read_message(int fd, uint32_t number, char *text, uint32_t *text_length) {
    struct stat st;
    if (fstat(fd, &st) != 0) return PLAT_ERROR_MR_UN_ACC_MSGF;
    const uint64_t file_size = static_cast<uint64_t>(st.st_size);
    unsigned char header[kHeaderSize];
    if (file_size < kHeaderSize || !read_at(fd, header, sizeof header, 0)) return PLAT_ERROR_MR_INV_MSGF_FORMAT;
    if (memcmp(header, kMagic, sizeof kMagic) != 0 || read_word(header + 8) != kVersion)
        return PLAT_ERROR_MR_INV_MSGF_FORMAT;
    const uint32_t count = read_word(header + 12);
    const uint32_t index = read_word(header + 16);
    const uint32_t stored_size = read_word(header + 24);
    if (stored_size != file_size || index < kHeaderSize ||
        static_cast<uint64_t>(index) + static_cast<uint64_t>(count) * kEntrySize > file_size)
        return PLAT_ERROR_MR_INV_MSGF_FORMAT;
    uint32_t low = 0, high = count;
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        unsigned char entry[kEntrySize];
        if (!read_at(fd, entry, sizeof entry, static_cast<off_t>(index) + static_cast<off_t>(mid) * kEntrySize))
            return PLAT_ERROR_MR_INV_MSGF_FORMAT;
        uint32_t n = read_word(entry);
        if (n < number) {
            low = mid + 1;
        } else if (n > number) {
            high = mid;
        } else {
            uint32_t offset = read_word(entry + 4);
            uint32_t length = read_word(entry + 8);
            if (length > kMaxStoredText || static_cast<uint64_t>(offset) + length > file_size)
                return PLAT_ERROR_MR_INV_MSGF_FORMAT;
            if (length > 0 && !read_at(fd, text, length, offset)) return PLAT_ERROR_MR_INV_MSGF_FORMAT;
            *text_length = length;
            return PLAT_NO_ERROR;
        }
    }
    return PLAT_ERROR_MR_MID_NOT_FOUND;
}

// Expands the insertions of TEXT into BUFFER (SIZE bytes, no terminator);
// 316 when the result had to be cut at SIZE.
plat_rc insert(const char *const *inserts, uint32_t count, const char *text, uint32_t text_length, char *buffer,
               uint32_t size, uint32_t *length) {
    uint32_t out = 0;
    bool cut = false;
    auto put = [&](char c) {
        if (out < size) buffer[out++] = c;
        else cut = true;
    };
    for (uint32_t i = 0; i < text_length && !cut; ++i) {
        char c = text[i];
        if (c == '%' && i + 1 < text_length) {
            char d = text[i + 1];
            if (d == '%') {
                put('%');
                ++i;
                continue;
            }
            if (d >= '1' && d <= '9') {
                uint32_t k = static_cast<uint32_t>(d - '1');
                if (k < count && inserts != nullptr && inserts[k] != nullptr) {
                    for (const char *s = inserts[k]; *s != 0 && !cut; ++s) put(*s);
                    ++i;
                    continue;
                }
            }
        }
        put(c);
    }
    *length = out;
    return cut ? PLAT_ERROR_MR_MSG_TOO_LONG : PLAT_NO_ERROR;
}

void set_data_dirs() {
    // VRXPLAT_DATA_DIR, a host directory, replaces the places below (a
    // library moved away from its data, or a test that wants none).
    if (const char *dir = captured_env("VRXPLAT_DATA_DIR")) {
        set_data_dir(0, dir, text_length(dir), "");
        return;
    }
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&set_data_dirs), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] == '/') {
        const char *slash = find_char(info.dli_fname, '/', true);
        size_t n = static_cast<size_t>(slash - info.dli_fname);
        set_data_dir(0, info.dli_fname, n, "/../share/vrx32rtl");
        set_data_dir(1, info.dli_fname, n, "/../share");
    }
#ifdef VRX_DATA_DIR
    set_data_dir(2, VRX_DATA_DIR, text_length(VRX_DATA_DIR), "");
#endif
}

__attribute__((constructor(110))) void messages_init() { set_data_dirs(); }

}  // namespace

}  // namespace vrxplat

using namespace vrxplat;

PLAT_EXPORT plat_rc DosInsertMessage(const char *const *inserts, uint32_t count, const char *text,
                                     uint32_t text_length, char *buffer, uint32_t size, uint32_t *length) {
    if (length == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    *length = 0;
    if (count > kMaxInserts) return PLAT_ERROR_MR_INV_IVCOUNT;
    if ((buffer == nullptr && size != 0) || (text == nullptr && text_length != 0)) return PLAT_ERROR_INVALID_PARAMETER;
    return insert(inserts, count, text, text_length, buffer, size, length);
}

PLAT_EXPORT plat_rc DosTrueGetMessage(const void *segment, const char *const *inserts, uint32_t count, char *buffer,
                                      uint32_t size, uint32_t number, const char *file, uint32_t *length) {
    (void)segment;  // messages bound into a module do not exist here
    if (length == nullptr) return PLAT_ERROR_INVALID_PARAMETER;
    *length = 0;
    if (count > kMaxInserts) return PLAT_ERROR_MR_INV_IVCOUNT;
    if ((buffer == nullptr && size != 0) || file == nullptr || *file == 0) return PLAT_ERROR_INVALID_PARAMETER;
    plat_rc rc;
    int fd = open_message_file(file, &rc);
    if (fd < 0) return rc;
    char text[kMaxStoredText];
    uint32_t text_length = 0;
    rc = read_message(fd, number, text, &text_length);
    close(fd);
    if (rc != PLAT_NO_ERROR) return rc;
    return insert(inserts, count, text, text_length, buffer, size, length);
}

PLAT_EXPORT plat_rc DosGetMessage(const char *const *inserts, uint32_t count, char *buffer, uint32_t size,
                                  uint32_t number, const char *file, uint32_t *length) {
    return DosTrueGetMessage(nullptr, inserts, count, buffer, size, number, file, length);
}

PLAT_EXPORT plat_rc DosPutMessage(plat_handle handle, uint32_t length, const char *text) {
    if (text == nullptr && length != 0) return PLAT_ERROR_INVALID_PARAMETER;
    uint32_t written = 0;
    if (length == 0) return PLAT_NO_ERROR;
    return DosWrite(handle, text, length, &written);
}
