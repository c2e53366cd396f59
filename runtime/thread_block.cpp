#include "runtime/thread_block.h"

namespace vrx {

std::int32_t tib_offset = 0;

void thread_block_setup() {
    std::int32_t offset = DosPlatTibOffset();
    // The offset is the same for every thread; check it once against the
    // platform's own answer before trusting it.
    if (reinterpret_cast<plat_tib *>(thread_pointer() + offset) == DosPlatCurrentTib()) tib_offset = offset;
}

}  // namespace vrx
