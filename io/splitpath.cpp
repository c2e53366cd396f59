// _splitpath: a path's drive, directory, name and extension.
//
// Each part is cut to its largest size (stdlib.h _MAX_DRIVE, _MAX_DIR,
// _MAX_FNAME, _MAX_EXT, each with its zero) at the last whole character that
// fits, so that buffers of those sizes are never overrun by long outside
// input.
#include "io/file_system.h"

namespace vrx {

namespace {

void store_part(char *out, std::size_t size, const char *begin, const char *end) {
    if (out == nullptr) return;
    std::size_t length = 0;
    for (const char *p = begin; p < end;) {
        int bytes = path_char_length(p);
        if (bytes == 0) bytes = 1;
        if (length + static_cast<std::size_t>(bytes) >= size) break;
        for (int i = 0; i < bytes; ++i) out[length++] = *p++;
    }
    out[length] = '\0';
}

}  // namespace

void _splitpath(const char *path, char *drive, char *dir, char *name, char *ext) {
    if (path == nullptr) path = "";
    const char *rest = path;
    if (path[0] != '\0' && path_char_length(path) == 1 && path[1] == ':') rest = path + 2;
    store_part(drive, kMaxDrive, path, rest);

    const char *name_start = rest;  // just after the last separator
    const char *dot = nullptr;      // the last dot after it
    const char *p = rest;
    while (*p != '\0') {
        int bytes = path_char_length(p);
        if (bytes == 0) bytes = 1;
        if (bytes == 1 && is_path_separator(*p)) {
            name_start = p + 1;
            dot = nullptr;
        } else if (bytes == 1 && *p == '.') {
            dot = p;
        }
        p += bytes;
    }
    const char *end = p;
    const char *name_end = dot != nullptr ? dot : end;
    store_part(dir, kMaxDir, rest, name_start);
    store_part(name, kMaxFname, name_start, name_end);
    store_part(ext, kMaxExt, name_end, end);
}

}  // namespace vrx
