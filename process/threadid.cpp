// __threadid: the address of the calling thread's identifier word, the first
// word of its second information block.
#include "process/threads.h"
#include "runtime/thread_block.h"

namespace vrx {

unsigned long *__threadid() {
    static_assert(sizeof(unsigned long) == sizeof(std::uint32_t));
    return reinterpret_cast<unsigned long *>(&current_tib()->tib2->thread_id);
}

}  // namespace vrx
