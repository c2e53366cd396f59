// Deferral of asynchronous signals while a library function holds a library
// lock.  Every library entry point that takes a lock keeps a DeferralScope
// for its whole duration: a console interrupt, break or kill that arrives
// meanwhile is recorded and delivered when the scope ends, after the lock
// has been released and with the function's result intact.
//
// The signal machinery fills this in; until then the scope marks the places
// where deferral applies.
#ifndef VRX_RUNTIME_DEFERRAL_H
#define VRX_RUNTIME_DEFERRAL_H

namespace vrx {

class DeferralScope {
public:
    DeferralScope() {}
    ~DeferralScope() {}
    DeferralScope(const DeferralScope &) = delete;
    DeferralScope &operator=(const DeferralScope &) = delete;
};

}  // namespace vrx

#endif
