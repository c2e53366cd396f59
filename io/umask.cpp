// _umask: the file creation mask (write and read permission bits).
#include "io/handle_table.h"
#include "runtime/runtime_lock.h"
#include "runtime/runtime_data.h"

namespace vrx {

int _umask(int mask) {
    if (mask != kPermitWrite && mask != kPermitRead && mask != (kPermitWrite | kPermitRead)) {
        set_errno(kErrInvalid);
        return -1;
    }
    LockGuard guard(&runtime_globals.handle_table_lock, FatalSite::kUmaskRelease);
    if (!guard.held()) return -1;
    int previous = static_cast<int>(runtime_globals.umask);
    runtime_globals.umask = static_cast<std::uint32_t>(mask);
    return previous;
}

}  // namespace vrx
