// Hard-error mode, the exception handler chain and the 16-bit address
// helpers.
//
// The library has no 16-bit system entries to call: the keyboard and screen
// operations reach the platform with flat addresses.  So there is no entry
// here that performs a 16-bit call, and the frame-moving prolog has nothing
// to move (see below); only the address conversions do real work, for
// programs that build 16:16 addresses themselves.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/sys/sys_logic.h"
#include "runtime/thread_block.h"

namespace vrx {

std::uint32_t _SysErrorMode(std::uint32_t flags) { return DosError(flags); }

void *_SysGetEHChainPointer() {
    static_assert(offsetof(plat_tib, exception_chain) == 0);
    return current_tib()->exception_chain;
}

std::uint32_t _DosFlatToSel(const void *address) {
    return sys::flat_to_16_16(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)));
}

void *_DosSelToFlat(std::uint32_t segmented) {
    return reinterpret_cast<void *>(static_cast<std::uintptr_t>(sys::from_16_16(segmented)));
}

// The prolog exists so that the stack area a 16-bit entry receives does not
// straddle a 64 KB boundary.  No 16-bit entry is ever called from this
// library, so no stack area is ever handed to one and the caller's frame can
// stay where it is: returning at once leaves every register and the stack as
// the caller had them, which is all a caller of the prolog may rely on.
void __QVRThunkProlog() {}

}  // namespace vrx
