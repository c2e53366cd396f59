// _DosFlatToSel and _DosSelToFlat: conversions between flat and 16:16
// addresses.
//
// The library has no 16-bit system entries to call: the keyboard and screen
// operations reach the platform with flat addresses.  So no entry performs a
// 16-bit call, and the frame-moving prolog has nothing to move
// (thunk_prolog.cpp); only the address conversions do real work, for
// programs that build 16:16 addresses themselves.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"

namespace vrx {

std::uint32_t _DosFlatToSel(const void *address) {
    return sys::flat_to_16_16(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)));
}

void *_DosSelToFlat(std::uint32_t segmented) {
    return reinterpret_cast<void *>(static_cast<std::uintptr_t>(sys::from_16_16(segmented)));
}

}  // namespace vrx
