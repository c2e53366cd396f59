// _umask: the file creation mask (write and read permission bits).
#include "io/handle_table.h"
#include "runtime/deferral.h"
#include "runtime/runtime_data.h"

namespace vrx {

int _umask(int mask) {
    if (mask != kPermitWrite && mask != kPermitRead && mask != (kPermitWrite | kPermitRead)) {
        set_errno(kErrInvalid);
        return -1;
    }
    DeferralScope deferral;
    RuntimeLock *lock = &runtime_globals.handle_table_lock;
    if (_SemRequest(lock, -1) != kSemOk) return -1;
    int previous = static_cast<int>(runtime_globals.umask);
    runtime_globals.umask = static_cast<std::uint32_t>(mask);
    if (_SemRelease(lock) != kSemOk) _CrtInternalError("umask", 106);
    return previous;
}

}  // namespace vrx
