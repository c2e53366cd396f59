// Deferral of asynchronous signals while a library function holds a library
// lock.  Every library entry point that takes a lock keeps a DeferralScope
// for its whole duration: a console interrupt, break or kill (or an
// asynchronous termination) that arrives meanwhile is recorded and raised
// again when the scope ends, after the lock has been released and with the
// function's result intact.
//
// The scope registers the deferral handler on the thread's exception chain;
// a scope opened while another one is active on the thread leaves the
// recording to the outer one, so only the outermost scope delivers.  The
// thread information block's runtime word names the outermost active record,
// so that a scope finds out without walking the chain.  While a
// signal waits, ThreadData::pending_signals mirrors the pending bits and
// ThreadData::deferral_return names the scope that will deliver them.
#ifndef VRX_RUNTIME_DEFERRAL_H
#define VRX_RUNTIME_DEFERRAL_H

#include <cstdint>

#include <vrxplat/vrxplat.h>

#include "runtime/thread_block.h"

namespace vrx {

// Pending-signal bits.
inline constexpr std::uint32_t kPendingBreak = 0x02;
inline constexpr std::uint32_t kPendingInterrupt = 0x04;
inline constexpr std::uint32_t kPendingKill = 0x08;
inline constexpr std::uint32_t kPendingTermination = 0x10;

// The deferral handler; its records are the scopes' own.
std::uint32_t deferral_handler(plat_report *report, plat_registration *registration, plat_context *context,
                               void *dispatcher);

// The thread's runtime word in its information block: null until the
// thread's first scope, then the registration record of its outermost active
// scope, or this value while none is active.
inline void *deferral_idle() { return reinterpret_cast<void *>(1); }

class DeferralScope {
public:
    // The common cases take one read of the thread's information block and
    // nothing else: no scope active on the thread (the record goes on
    // the head of the chain, and the runtime word names it), or a scope
    // whose record is the chain's head (this one stays out of the way).
    DeferralScope() : record_{nullptr, nullptr}, pending_(0), active_(false), tib_(current_tib()) {
        void *word = tib_->runtime_word;
        if (word == deferral_idle()) {
            record_[0] = tib_->exception_chain;
            record_[1] = reinterpret_cast<void *>(&deferral_handler);
            active_ = true;
            // The record is whole before a signal can find it on the chain.
            __atomic_signal_fence(__ATOMIC_SEQ_CST);
            tib_->exception_chain = record_;
            tib_->runtime_word = record_;
            __atomic_signal_fence(__ATOMIC_SEQ_CST);
        } else if (word == nullptr || word != tib_->exception_chain ||
                   static_cast<plat_registration *>(word)->handler != &deferral_handler) {
            open_slow();
        }
    }
    ~DeferralScope() {
        if (!active_) return;
        if (tib_->exception_chain == record_) {
            tib_->exception_chain = record_[0];
            tib_->runtime_word = deferral_idle();
        } else {
            unlink_slow();
        }
        // Off the chain before the pending bits are read: a signal that
        // arrives from here on is no longer recorded by this scope.
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        if (__atomic_load_n(&pending_, __ATOMIC_RELAXED) != 0) deliver_pending();
    }
    DeferralScope(const DeferralScope &) = delete;
    DeferralScope &operator=(const DeferralScope &) = delete;

    // The registration record: the two words the system links, then the
    // scope's own state.  Public for the handler; not for other code.
    void *record_[2];
    std::uint32_t pending_;
    bool active_;
    plat_tib *tib_;

private:
    void open_slow();
    void unlink_slow();
    void deliver_pending();
};

// Raises the signals of `bits` again, one at a time, in the order
// asynchronous termination, interrupt, break, kill.
void deliver_deferred(std::uint32_t bits);

}  // namespace vrx

#endif
