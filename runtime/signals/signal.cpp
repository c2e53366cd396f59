// signal, raise, abort and the start-up entries of the exception support.
#include <vrxplat/vrxplat.h>

#include "heap/heap.h"
#include "runtime/runtime_data.h"
#include "runtime/signals/signals.h"
#include "runtime/startup.h"
#include "runtime/thread_data.h"

namespace vrx {

namespace {

// Keeps the table of signal actions and carries out raise and abort. Most signals have their
// action in a per-thread table that signal creates on first need; the termination, interrupt and
// break signals share process-wide slots. raise lets signal_dispatch act first and applies the
// default action only when told to.
inline constexpr int kThreadTableWords = 16;

bool thread_signal(int sig) { return sig != kSigTerm && sig != kSigInt && sig != kSigBreak; }

int process_slot(int sig) { return sig == kSigInt ? 0 : sig == kSigTerm ? 1 : 2; }

void set_abort_flag() { __atomic_or_fetch(&runtime_globals.flags, kFlagAbortInProgress, __ATOMIC_SEQ_CST); }

}  // namespace

MathErrorHandler math_error_handler;

int default_math_error_handler(void *) { return 0; }

SignalHandler signal(int sig, SignalHandler action) {
    if (sig < 1 || sig > kSignalCount) {
        set_errno(kErrnoInvalidArgument);
        return kSigErr;
    }
    void *value = reinterpret_cast<void *>(action);
    void **slot;
    if (thread_signal(sig)) {
        ThreadData *td = _CrtGetLocalData();
        if (td->signal_actions == nullptr) {
            // Without a table every action is still the default, so setting the default needs no
            // allocation.
            if (action == kSigDfl) return kSigDfl;
            auto *table = static_cast<void **>(malloc(kThreadTableWords * sizeof(void *)));
            if (table == nullptr) internal_error(FatalSite::kSignalTable);
            for (int i = 0; i < kThreadTableWords; ++i) table[i] = nullptr;
            td->signal_actions = table;
        }
        // Indexed by the signal number itself, 1 to 10, so slot 0 stays unused.
        slot = static_cast<void **>(td->signal_actions) + sig;
    } else {
        slot = &runtime_globals.process_signal_actions[process_slot(sig)];
    }
    // The exchange is atomic, so the action returned is exactly the one replaced.
    void *previous = __atomic_exchange_n(slot, value, __ATOMIC_SEQ_CST);
    return reinterpret_cast<SignalHandler>(previous);
}

int raise(int sig) {
    if (sig < 1 || sig > kSignalCount) return -1;
    if (signal_dispatch(sig, sig == kSigFpe ? kFpeExplicitGen : 0, false, nullptr) != Dispatch::kDefault)
        return 0;
    switch (sig) {
    case kSigUsr1:
    case kSigUsr2:
    case kSigUsr3:
        return 0;
    case kSigAbrt:
        set_abort_flag();
        _terminate(3);
    default:
        _terminate(99);
    }
}

void abort() {
    raise(kSigAbrt);
    // Reached when raise returns because the signal was handled or ignored; abort must still end
    // the process.
    set_abort_flag();
    _terminate(3);
}

MathErrorHandler _exception_dllinit(MathErrorHandler handler) {
    // The library's default is not stored, so math_error_handler keeps its earlier value.
    if (handler != &default_math_error_handler) math_error_handler = handler;
    return handler;
}

MathErrorHandler _exception_procinit(MathErrorHandler handler) {
    std::uint32_t times = 0;
    DosSetSignalExceptionFocus(PLAT_SIG_SETFOCUS, &times);
    return _exception_dllinit(handler);
}

}  // namespace vrx
