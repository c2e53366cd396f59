// Runtime message output: _PrintErrMsg and the message handle.
//
// _PrintErrMsg is called on the fatal paths (the internal error, the fatal
// exception report), so it allocates nothing and takes no lock but the
// bounded wait of the message service for the environment lock.
#include <vrxplat/vrxplat.h>

#include "runtime/deferral.h"
#include "runtime/messages/messages.h"
#include "runtime/messages/message_service.h"
#include "runtime/sys/sys.h"

namespace vrx {

std::uint32_t message_handle = 2;

void _PrintErrMsg(int n, const char *const *inserts, int count) {
    DeferralScope deferral;
    char text[kMessageBufferSize];
    std::uint32_t length = message_service(n, text, nullptr, inserts, count);
    std::uint32_t handle = __atomic_load_n(&message_handle, __ATOMIC_RELAXED);
    std::uint32_t written = 0;
    // Write failures are ignored: there is nowhere left to report them.
    if (length > 0) _SysWriteFile(handle, text, length, &written);
    static const char kLineEnd[2] = {'\r', '\n'};
    _SysWriteFile(handle, kLineEnd, sizeof kLineEnd, &written);
}

int _set_crt_msg_handle(int handle) {
    std::uint32_t type = 0;
    if (handle >= 0 && _SysQueryHType(static_cast<std::uint32_t>(handle), &type) == 0)
        __atomic_store_n(&message_handle, static_cast<std::uint32_t>(handle), __ATOMIC_RELAXED);
    return static_cast<int>(__atomic_load_n(&message_handle, __ATOMIC_RELAXED));
}

}  // namespace vrx
