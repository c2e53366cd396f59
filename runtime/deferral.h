// Deferral of asynchronous signals while a library function holds a library
// lock.  Every library entry point that takes a lock keeps a DeferralScope
// for its whole duration: a console interrupt, break or kill (or an
// asynchronous termination) that arrives meanwhile is recorded and raised
// again when the scope ends, after the lock has been released and with the
// function's result intact.
//
// The scope registers the deferral handler on the thread's exception chain;
// a scope opened while another one is active on the thread leaves the
// recording to the outer one, so only the outermost scope delivers.  While a
// signal waits, ThreadData::pending_signals mirrors the pending bits and
// ThreadData::deferral_return names the scope that will deliver them.
#ifndef VRX_RUNTIME_DEFERRAL_H
#define VRX_RUNTIME_DEFERRAL_H

#include <cstdint>

namespace vrx {

// Pending-signal bits.
inline constexpr std::uint32_t kPendingBreak = 0x02;
inline constexpr std::uint32_t kPendingInterrupt = 0x04;
inline constexpr std::uint32_t kPendingKill = 0x08;
inline constexpr std::uint32_t kPendingTermination = 0x10;

class DeferralScope {
public:
    DeferralScope();
    ~DeferralScope();
    DeferralScope(const DeferralScope &) = delete;
    DeferralScope &operator=(const DeferralScope &) = delete;

    // The registration record: the two words the system links, then the
    // scope's own state.  Public for the handler; not for other code.
    void *record_[2];
    std::uint32_t pending_;
    bool active_;
};

// Raises the signals of `bits` again, one at a time, in the order
// asynchronous termination, interrupt, break, kill.
void deliver_deferred(std::uint32_t bits);

}  // namespace vrx

#endif
