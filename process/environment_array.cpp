// The environment array that _environ points to, built at start-up and freed
// at termination.  The strings stay in the process environment block; the
// array has spare room for _putenv.
#include "heap/heap.h"
#include "process/environment.h"
#include "runtime/runtime_data.h"
#include "string/string_functions.h"

namespace vrx {

std::uint32_t environment_array_slots(std::uint32_t count) { return ((count + 15) & ~15u) + 1; }

bool environment_build(const char *block) {
    std::uint32_t count = 0;
    std::uint32_t size = 0;
    for (const char *p = block; p != nullptr && *p != '\0';) {
        std::uint32_t length = strlen(p) + 1;
        size += length;
        ++count;
        p += length;
    }
    auto **array = static_cast<char **>(malloc(environment_array_slots(count) * sizeof(char *)));
    if (array == nullptr) return false;
    std::uint32_t i = 0;
    for (char *p = const_cast<char *>(block); p != nullptr && *p != '\0'; p += strlen(p) + 1) array[i++] = p;
    array[i] = nullptr;
    runtime_globals.env_count = count;
    runtime_globals.env_size = size;
    runtime_globals.env_array = array;
    *xdata::_environ = array;
    return true;
}

void environment_release() {
    free(runtime_globals.env_array);
    runtime_globals.env_array = nullptr;
    *xdata::_environ = nullptr;
}

}  // namespace vrx
