// strdup: a copy of a string in memory from malloc (errno 13 when there is
// none).
#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

char *strdup(const char *s) {
    size_t n = strlen(s) + 1;
    auto *copy = static_cast<char *>(malloc(n));
    if (copy == nullptr) {
        set_errno(13);
        return nullptr;
    }
    memcpy(copy, s, n);
    return copy;
}

}  // namespace vrx
