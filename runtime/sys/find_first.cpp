// _SysFindFirst, _SysFindNext and _SysFindClose: directory searches, one
// entry per call.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _SysFindFirst(std::uint32_t *search, const char *spec, SysFindData *found) {
    return sys::find_first(search, spec, found, DosFindFirst);
}

std::uint32_t _SysFindNext(std::uint32_t search, SysFindData *found) {
    return sys::find_next(search, found, DosFindNext);
}

std::uint32_t _SysFindClose(std::uint32_t search) { return DosFindClose(search); }

}  // namespace vrx
