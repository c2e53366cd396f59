// clock: milliseconds since the process started.
#include "runtime/runtime_data.h"
#include "runtime/sys/sys.h"
#include "time/time_functions.h"

namespace vrx {

clock_t clock() {
    // Unsigned difference: right across the wrap of the millisecond counter.
    std::uint32_t elapsed = _SysGetTickCount() - static_cast<std::uint32_t>(process_info.start_ms);
    return static_cast<clock_t>(elapsed & 0x7FFFFFFFu);
}

}  // namespace vrx
