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
//
// The thread information block's runtime word keeps the head of the chain
// that the thread's last outermost scope found (null before the thread's
// first scope).  A scope that finds the chain's head equal to it takes the
// fast way: it puts its record on the head with the previous head taken from
// the runtime word, and its end puts that value back.  The word is written
// only when the head it remembers changes, so a loop of library calls
// stores to the chain's head only values read from a word that the loop
// does not write: no call waits for the previous call's stores to finish.
// (While a scope is active the head is its record or a later one, never the
// remembered head, so an active scope is never taken for none.)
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

class DeferralScope {
public:
    // The common cases take a look at the thread's information block and
    // nothing else: no scope active and the chain's head the one the
    // runtime word remembers (the record goes on the head), or a scope whose
    // record is the chain's head (this one stays out of the way).
    DeferralScope() : pending_(0) {
        plat_tib *tib = current_tib();  // a local, so that the fences below need not reload it
        tib_ = tib;
        void *remembered = tib->runtime_word;
        void *head = tib->exception_chain;
        if (__builtin_expect(head == remembered, 1)) {
            link(tib, remembered);
        } else if (remembered == nullptr || head == nullptr || head == PLAT_XCPT_END_OF_CHAIN ||
                   static_cast<plat_registration *>(head)->handler != &deferral_handler) {
            record_[0] = record_[1] = nullptr;
            active_ = false;
            open_slow();
        } else {
            active_ = false;
        }
    }
    ~DeferralScope() {
        if (active_) end(tib_);
    }
    DeferralScope(const DeferralScope &) = delete;
    DeferralScope &operator=(const DeferralScope &) = delete;

    // The short form, for LockGuard's short form (runtime/runtime_lock.h):
    // a scope made closed, opened only in the first common case above and
    // ended by end_short with the block it was opened with, which the
    // caller keeps in a register rather than reading it back from the
    // record.  The destructor then finds nothing to do.  (A jump out of the
    // stretch in between unwinds the record as it does an ordinary scope's.)
    struct Closed {};
    explicit DeferralScope(Closed) : active_(false) {}

    // The calling thread's information block when it can be read without a
    // call (the platform has told where it lies and the thread's block is
    // set up), else null.
    static plat_tib *ready_tib() {
        std::int32_t offset = tib_offset;
        if (__builtin_expect(offset == 0, 0)) return nullptr;
        auto *tib = reinterpret_cast<plat_tib *>(thread_pointer() + offset);
        return __builtin_expect(tib->tib2 != nullptr, 1) ? tib : nullptr;
    }

    // Opens the scope when no scope is active and the chain's head is the
    // one the runtime word remembers; false, with nothing changed, in every
    // other case (the caller takes the ordinary scope's way then).
    bool open_short(plat_tib *tib) {
        void *remembered = tib->runtime_word;
        if (__builtin_expect(tib->exception_chain != remembered, 0)) return false;
        pending_ = 0;
        tib_ = tib;
        link(tib, remembered);
        return true;
    }

    // Ends a scope that open_short opened, as the destructor would.
    void end_short(plat_tib *tib) {
        end(tib);
        active_ = false;
    }

    // The registration record: the two words the system links, then the
    // scope's own state.  Public for the handler; not for other code.
    void *record_[2];
    std::uint32_t pending_;
    bool active_;
    plat_tib *tib_;

private:
    // Puts the record on the chain's head, over `previous`.
    void link(plat_tib *tib, void *previous) {
        record_[0] = previous;
        record_[1] = reinterpret_cast<void *>(&deferral_handler);
        active_ = true;
        // The record is whole before a signal can find it on the chain.
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        tib->exception_chain = record_;
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
    }
    // Takes the record off the chain and delivers what it recorded.
    void end(plat_tib *tib) {
        if (__builtin_expect(tib->exception_chain == record_, 1))
            tib->exception_chain = record_[0];
        else
            unlink_slow();
        // Off the chain before the pending bits are read: a signal that
        // arrives from here on is no longer recorded by this scope.
        __atomic_signal_fence(__ATOMIC_SEQ_CST);
        if (__builtin_expect(__atomic_load_n(&pending_, __ATOMIC_RELAXED) != 0, 0)) deliver_pending();
    }

    void open_slow();
    void unlink_slow();
    void deliver_pending();
};

// Whether a deferral scope is active on the calling thread (its record is on
// the thread's chain).
bool deferral_scope_active();

// Raises the signals of `bits` again, one at a time, in the order
// asynchronous termination, interrupt, break, kill.
void deliver_deferred(std::uint32_t bits);

}  // namespace vrx

#endif
