// The debug hook that memset, strcpy, strcat, strncat, strncpy and strnset
// end with: when a program has set _debug_mem_ptr, its result (for the
// destination and the length written, or -1 for "up to the terminator") is
// returned instead of the destination.
#ifndef VRX_STRING_DEBUG_HOOK_H
#define VRX_STRING_DEBUG_HOOK_H

#include "runtime/exported_data.h"
#include "string/string_functions.h"

namespace vrx {

inline void *debug_hook(void *dst, size_t length) {
    DebugMemHook hook = *xdata::_debug_mem_ptr;
    return hook != nullptr ? hook(dst, length) : dst;
}

inline constexpr size_t kDebugHookToTerminator = static_cast<size_t>(-1);

}  // namespace vrx

#endif
