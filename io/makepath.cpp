// _makepath: a path from a drive, a directory, a name and an extension.
//
// The result never grows past the largest path (stdlib.h _MAX_PATH, with its
// zero): parts that would go beyond it are cut at the last whole character
// that fits, so that a caller's buffer of that size is never overrun by long
// outside input.
#include "io/file_system.h"

namespace vrx {

namespace {

class PathBuilder {
public:
    explicit PathBuilder(char *out) : out_(out) {}
    // Appends whole characters of text while they fit.
    void append(const char *text) {
        for (const char *p = text; *p != '\0';) {
            int bytes = path_char_length(p);
            if (bytes == 0) bytes = 1;  // a lone lead byte at the end is kept as a byte
            if (length_ + static_cast<std::size_t>(bytes) >= kMaxPath) return;
            for (int i = 0; i < bytes; ++i) out_[length_++] = *p++;
        }
    }
    void append(char c) {
        char text[2] = {c, '\0'};
        append(text);
    }
    void finish() { out_[length_] = '\0'; }

private:
    char *out_;
    std::size_t length_ = 0;
};

bool is_empty(const char *s) { return s == nullptr || *s == '\0'; }

// Whether the last character of text (not the trail byte of a double-byte
// character) is a separator.
bool ends_with_separator(const char *text) {
    bool last = false;
    for (const char *p = text; *p != '\0';) {
        int bytes = path_char_length(p);
        if (bytes == 0) bytes = 1;
        last = bytes == 1 && is_path_separator(*p);
        p += bytes;
    }
    return last;
}

}  // namespace

void _makepath(char *path, const char *drive, const char *dir, const char *name, const char *ext) {
    if (path == nullptr) return;
    PathBuilder out(path);
    if (!is_empty(drive)) {
        out.append(drive[0]);
        out.append(':');
    }
    if (!is_empty(dir)) {
        out.append(dir);
        if (!ends_with_separator(dir)) out.append('\\');
    }
    if (!is_empty(name)) out.append(name);
    if (!is_empty(ext)) {
        if (ext[0] != '.') out.append('.');
        out.append(ext);
    }
    out.finish();
}

}  // namespace vrx
