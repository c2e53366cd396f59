// The l forms' variable argument lists gathered into arrays.
#include "heap/heap.h"
#include "process/argument_list.h"
#include "runtime/runtime_data.h"

namespace vrx {

int spawn_list(int mode, const char *path, NameSearch search, bool with_environment, const char *argument0,
               __builtin_va_list list) {
    __builtin_va_list counting;
    __builtin_va_copy(counting, list);
    std::uint32_t count = 0;
    if (argument0 != nullptr)
        for (count = 1; __builtin_va_arg(counting, const char *) != nullptr;) ++count;
    __builtin_va_end(counting);
    auto **arguments = static_cast<const char **>(malloc((count + 1) * sizeof(const char *)));
    if (arguments == nullptr) {
        set_errno(kErrnoNoMemory);
        return -1;
    }
    const char *const *environment = nullptr;
    if (argument0 != nullptr) {
        arguments[0] = argument0;
        for (std::uint32_t i = 1; i < count; ++i) arguments[i] = __builtin_va_arg(list, const char *);
        (void)__builtin_va_arg(list, const char *);  // the null that ends the list
    }
    arguments[count] = nullptr;
    if (with_environment) environment = __builtin_va_arg(list, const char *const *);
    int result = spawn_program(mode, path, search, arguments, environment);
    free(arguments);
    return result;
}

}  // namespace vrx
