// _SysGetEHChainPointer: the head of the calling thread's chain of exception
// registration records, read from its thread information block.
#include <vrxplat/vrxplat.h>

#include "runtime/sys/sys.h"
#include "runtime/thread_block.h"

namespace vrx {

void *_SysGetEHChainPointer() {
    static_assert(offsetof(plat_tib, exception_chain) == 0);
    return current_tib()->exception_chain;
}

}  // namespace vrx
